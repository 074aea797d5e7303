// Collects the program's warnings (qWarning) for the life of a scope, so a
// test can check that a refusal was reported and how.
#pragma once

#include <QStringList>
#include <QtGlobal>

class WarningCapture {
public:
    WarningCapture() {
        s_messages = &m_messages;
        m_previous = qInstallMessageHandler(&WarningCapture::collect);
    }
    ~WarningCapture() {
        qInstallMessageHandler(m_previous);
        s_messages = nullptr;
    }
    WarningCapture(const WarningCapture &) = delete;
    WarningCapture &operator=(const WarningCapture &) = delete;

    const QStringList &messages() const { return m_messages; }

private:
    static void collect(QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (type == QtWarningMsg && s_messages) s_messages->append(text);
    }

    inline static QStringList *s_messages = nullptr;
    QStringList m_messages;
    QtMessageHandler m_previous = nullptr;
};
