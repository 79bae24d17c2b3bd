#pragma once

#include <QObject>
#include <QQmlIncubationController>
#include <QTimer>

// Builds the objects that pages create asynchronously in short slices, with the event loop
// free between two slices, so that a page built a piece at a time never holds the window
// still for longer than a slice: a frame that falls due is drawn before the next slice. (The
// window's own controller builds for a third of a frame and then draws straight after, so
// one frame of a transition could hold both.)
class SlicedIncubationController : public QObject, public QQmlIncubationController {
    Q_OBJECT

public:
    static constexpr int kSliceMs = 3;

    explicit SlicedIncubationController(QObject* parent = nullptr);

protected:
    void incubatingObjectCountChanged(int count) override;

private:
    QTimer m_next;
};
