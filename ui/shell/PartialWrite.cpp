#include "ui/shell/PartialWrite.h"

#include "ui/shell/Messages.h"

#include <QStringList>

QString PartialWriteText(uint32_t language, const QString &written, const QString &notWritten) {
    const QString missing = MessageString(language, MsgId::NotWritten) + notWritten;
    if (written.isEmpty()) return missing;
    return MessageString(language, MsgId::Written) + written + QStringLiteral("; ") + missing;
}

QString NumberList(const std::vector<int> &numbers) {
    QStringList texts;
    for (int n : numbers) texts << QString::number(n);
    return texts.join(QStringLiteral(", "));
}

QString HexRangeText(int first, int last, int digits) {
    const auto hex = [digits](int n) {
        return QStringLiteral("%1").arg(n, digits, 16, QLatin1Char('0')).toUpper() + QLatin1Char('h');
    };
    return first == last ? hex(first) : hex(first) + QLatin1Char('-') + hex(last);
}
