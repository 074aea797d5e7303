#include "platform/Ini.h"

#include "platform/RegularFile.h"

#include <QStringDecoder>
#include <QStringList>

#include <optional>

namespace platform {
namespace {

QString Unquoted(const QString &value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

// At most max characters; a character outside the basic plane counts as one
// and is never split.
QString CutToCharacters(const QString &text, int max) {
    qsizetype units = 0;
    for (int count = 0; count < max && units < text.size(); ++count)
        units += (text[units].isHighSurrogate() && units + 1 < text.size()) ? 2 : 1;
    return text.left(units);
}

std::optional<QString> SectionName(const QString &line) {
    if (!line.startsWith('[')) return std::nullopt;
    const qsizetype close = line.indexOf(']');
    return (close < 0 ? line.mid(1) : line.mid(1, close - 1)).trimmed();
}

std::optional<QString> FindValue(const QString &text, const QString &section, const QString &key) {
    bool inSection = false;
    for (const QString &raw : text.split('\n')) {
        const QString line = raw.trimmed();
        if (const auto name = SectionName(line)) {
            inSection = name->compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (!inSection || eq < 0) continue;
        if (line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return Unquoted(line.mid(eq + 1).trimmed());
    }
    return std::nullopt;
}

} // namespace

QString ProfileStringFromData(const QByteArray &fileData, const QString &section, const QString &key,
                              const QString &defaultText) {
    std::optional<QString> value;
    if (!key.isEmpty())
        value = FindValue(QStringDecoder(QStringDecoder::Utf8)(fileData), section, key.trimmed());
    return CutToCharacters(value.value_or(defaultText), kProfileStringMax);
}

// A file that cannot be read has no sections: every key takes its default.
QString GetPrivateProfileString(const QString &section, const QString &key,
                                const QString &defaultText, const QString &filePath) {
    const QByteArray data = key.isEmpty() ? QByteArray() : ReadRegularFile(filePath).data;
    return ProfileStringFromData(data, section, key, defaultText);
}

} // namespace platform
