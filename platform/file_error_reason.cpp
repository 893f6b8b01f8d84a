#include "platform/file_error_reason.h"

#include <cerrno>

namespace varnelo {

QString file_error_reason(int error_number) {
    switch (error_number) {
    case ENOSPC:
        return QStringLiteral("ディスクの空き容量が足りません。");
#ifdef EDQUOT
    case EDQUOT:
        return QStringLiteral("ディスクの使用量の上限 (クォータ) に達しました。");
#endif
    case EFBIG:
        return QStringLiteral("ファイルが大きすぎます (ファイルサイズの上限を超えました)。");
    case EACCES:
        return QStringLiteral("アクセスが拒否されました (このファイルまたはフォルダーに"
                              "読み書きする権限がありません)。");
    case EPERM:
        return QStringLiteral("この操作は許可されていません。");
    case EROFS:
        return QStringLiteral("読み取り専用のファイルシステムのため、書き込めません。");
    case EISDIR:
        return QStringLiteral("同じ名前のフォルダーがあるため、ファイルとして使えません。");
    case ENOENT:
        return QStringLiteral("ファイルまたはフォルダーが見つかりません。");
    case EIO:
        return QStringLiteral("ディスクの読み書き中にエラーが起きました (入出力エラー)。");
    default:
        return qt_error_string(error_number);
    }
}

} // namespace varnelo
