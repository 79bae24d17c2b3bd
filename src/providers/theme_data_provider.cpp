/*
 * Turns each appearance change into a target theme and moves the displayed theme towards it. A
 * state change sets m_target, emits valueChanged() and calls startTransition(), whose animation
 * feeds progress from 0 to 1 into showStep(). That method replaces m_shown and emits changed().
 */
#include "providers/theme_data_provider.h"

#include "core/theme/contrast.h"
#include "providers/theme_provider.h"

ThemeDataProvider::ThemeDataProvider(ThemeNotifier* appearance, QObject* parent)
    : QObject(parent), m_target(appearance->state().toThemeData()), m_from(m_target), m_shown(m_target)
{
    m_transition.setStartValue(0.0);
    m_transition.setEndValue(1.0);
    connect(&m_transition, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& progress) { showStep(progress.toDouble()); });
    connect(&m_transition, &QVariantAnimation::finished, this, [this] { showStep(1.0); });
    connect(appearance, &ThemeNotifier::stateChanged, this, [this](const AppTheme&, const AppTheme& next) {
        m_target = next.toThemeData();
        // Listeners run before the transition starts, so value() is already new while shown() has
        // not moved yet.
        emit valueChanged();
        startTransition();
    });
}

void ThemeDataProvider::startTransition()
{
    m_transition.stop();
    m_from = m_shown;
    if (m_transitionMs <= 0) {
        showStep(1.0);
        return;
    }
    m_transition.setDuration(m_transitionMs);
    m_transition.start();
}

void ThemeDataProvider::showStep(double progress)
{
    // At 100 of 200 ms progress is 0.5 and the themes are blended; at 1.0 m_target itself is
    // taken, so no rounding remains.
    const ThemeData next = progress >= 1.0 ? m_target : ThemeData::lerp(m_from, m_target, progress);
    // The finished handler repeats step 1.0; this check avoids a second changed() for it.
    if (next == m_shown)
        return;
    m_shown = next;
    emit changed();
}

QColor ThemeDataProvider::withContrast(const QColor& colour, const QColor& against) const
{
    return QColor::fromRgba(material::contrast::withRatio(colour.rgb(), against.rgb(), kTextContrast));
}

QString ThemeDataProvider::pageTransition() const
{
    switch (m_shown.pageTransition) {
    case PageTransition::FadeUpwards:
        return QStringLiteral("fadeUpwards");
    case PageTransition::HorizontalSlide:
        return QStringLiteral("horizontalSlide");
    case PageTransition::Zoom:
        break;
    }
    return QStringLiteral("zoom");
}
