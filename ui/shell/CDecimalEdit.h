// CDecimalEdit: an edit field that discards the letters a..z and A..Z typed
// into it and accepts every other character (digits, a minus sign).
#pragma once

#include <QLineEdit>

class CDecimalEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CDecimalEdit(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
