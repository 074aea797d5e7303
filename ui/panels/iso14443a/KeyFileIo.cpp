/*
 * Reads key files into key lists and saves key maps, and reports every refusal through the shell
 * context. ReadKeyFile reads no more than the size limit, parses the bytes and turns each parser
 * problem into its own message. SaveKeyMap asks for a path, turns the map into bytes in the chosen
 * format and writes them in one step.
 */
#include "ui/panels/iso14443a/KeyFileIo.h"

#include "platform/AtomicFile.h"
#include "platform/Host.h"
#include "platform/RegularFile.h"
#include "ui/shell/Messages.h"
#include "ui/shell/ShellContext.h"

#include <QDir>
#include <QFileInfo>

namespace key_files {

std::optional<std::vector<cardfiles::Key>> ReadKeyFile(CShellContext &context, QWidget *parent, const QString &path) {
    const QString shown = QFileInfo(path).fileName();
    const platform::RegularFileRead read = platform::ReadRegularFileUpTo(path, cardfiles::kMaxKeyFile);
    // A file over the limit is refused with the same message and limit as a TooLarge from the
    // parser.
    if (read.status == platform::RegularFileRead::TooLarge) {
        context.ReportRefusedInput(parent, context.Msg(MsgId::KeyFileTooLarge).arg(shown).arg(cardfiles::kMaxKeyFile));
        return std::nullopt;
    }
    // Any other status that is not Read falls back to the unreadable message.
    if (read.status != platform::RegularFileRead::Read) {
        context.ReportRefusedInput(parent, context.Msg(MsgId::KeyFileUnreadable).arg(shown));
        return std::nullopt;
    }
    const cardfiles::KeyFile file =
        cardfiles::parseKeyFile(std::string_view(read.data.constData(), static_cast<std::size_t>(read.data.size())));
    switch (file.error.problem) {
    case cardfiles::ImageProblem::None: break;
    case cardfiles::ImageProblem::TooLarge:
        context.ReportRefusedInput(parent, context.Msg(MsgId::KeyFileTooLarge).arg(shown).arg(cardfiles::kMaxKeyFile));
        return std::nullopt;
    case cardfiles::ImageProblem::KeyFileLine:
        // This message names the line and the parser's detail, not the file.
        context.ReportRefusedInput(parent, context.Msg(MsgId::KeyFileLine).arg(file.error.line).arg(QString::fromStdString(file.error.detail)));
        return std::nullopt;
    default:
        context.ReportRefusedInput(parent, context.Msg(MsgId::KeyFileUnreadable).arg(shown));
        return std::nullopt;
    }
    // A file that parses without error but holds no key is still refused.
    if (file.keys.empty()) {
        context.ReportRefusedInput(parent, context.Msg(MsgId::KeyFileEmpty).arg(shown));
        return std::nullopt;
    }
    return file.keys;
}

bool SaveKeyMap(CShellContext &context, QWidget *parent, const cardfiles::KeyMap &map, MapFormat format, const QString &caption) {
    const bool list = format == MapFormat::KeyList;
    // The suggested name follows the format: keys.bin for the binary list, keys.dic for the key
    // file.
    const QString path =
        platform::host().saveFileName(parent, caption, list ? QStringLiteral("keys.bin") : QStringLiteral("keys.dic"));
    // An empty path means the operator cancelled: nothing is written and nothing is reported.
    if (path.isEmpty()) return false;
    QByteArray data;
    if (list) {
        const std::vector<uint8_t> bytes = cardfiles::keyMapAsKeyList(map);
        data = QByteArray(reinterpret_cast<const char *>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    } else {
        data = QByteArray::fromStdString(cardfiles::keyMapAsKeyFile(map));
    }
    if (!platform::WriteFileAtomically(path, data)) {
        context.ReportRefusedInput(parent, context.Msg(MsgId::SaveFailed));
        return false;
    }
    // The status shows the path with the platform's separators.
    context.ReportStatusText(context.Msg(MsgId::KeysSaved).arg(QDir::toNativeSeparators(path)));
    return true;
}

} // namespace key_files
