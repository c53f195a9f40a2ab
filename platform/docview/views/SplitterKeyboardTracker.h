#pragma once

#include <QList>
#include <QObject>
#include <functional>

class QSplitter;
class QWidget;

// Moves a splitter's first divider from the keyboard: the arrow keys move it, Enter keeps the new
// place, Escape or the keyboard going elsewhere puts it back where it was.
class SplitterKeyboardTracker : public QObject {
public:
    using Finished = std::function<void(bool bKept)>;

    SplitterKeyboardTracker(QSplitter* splitter, int step, Finished onFinished);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Move(int delta);
    void Finish(bool keep);

    QSplitter* m_splitter;
    QWidget* m_handle;
    int m_step;
    QList<int> m_original;
    Finished m_onFinished;
    bool m_finished = false;
};
