#pragma once

#include "app/command_line.h"

#include <QObject>
#include <QPointer>

class Navigator;
class QQuickWindow;

// Tells a measuring script the moments of start-up, one line each on standard output:
// "first frame" as the window's first frame is swapped, then "page ready NAME" once the first
// page after the splash screen is in place, its transition over, and drawn. The lines are
// written from whichever thread swaps the frame, ahead of anything queued for the UI thread.
class StartupProbe : public QObject {
    Q_OBJECT

public:
    // `report` is QuitAfterFirstFrame (the program then ends after the first line) or Moments.
    StartupProbe(QQuickWindow& window, Navigator& navigator, StartupReport report, QObject* parent = nullptr);

private slots:
    void checkPageSettled();

private:
    void watchPageStack();

    QPointer<QQuickWindow> m_window;
    Navigator& m_navigator;
    QPointer<QObject> m_pageStack;
    bool m_waitingForPage = true;
};
