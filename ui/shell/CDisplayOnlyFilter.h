// Makes a check box display-only: it swallows the keys (all but Tab and
// Shift+Tab, which move the focus on) and the left mouse button presses
// that would toggle it, and lets everything else (painting, hover, tool
// tips) through, so the box keeps its normal look.
#pragma once

#include <QObject>

class CDisplayOnlyFilter : public QObject {
    Q_OBJECT
public:
    explicit CDisplayOnlyFilter(QObject *parent = nullptr) : QObject(parent) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
