#pragma once

#include <QPainterPath>
#include <QStringView>

// The outline that SVG path data ("M3 3l18 18a2 2 0 0 1-2 2z") describes: every command of
// the SVG path grammar, absolute and relative, with implicit repeats, smooth curves and
// elliptical arcs (drawn as cubic curves). Reading stops at the first malformed command;
// what came before it is kept, as SVG renderers do. Qt SVG, given the app's icons at the
// sizes the pages show, strokes the same pixels for all but one, whose half-turn arc it
// turns into slightly other curves (tests/widgets/icon_svg_renderer_test.cpp).
QPainterPath svgPathToPainterPath(QStringView data);
