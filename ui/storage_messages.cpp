/*
 * Builds the two start-up messages about stored files as ValidationMessages. One is a notice,
 * without an icon, that the settings and record files were copied from the unusable program folder
 * to a per-user folder. The other is a warning that an oversized settings file is left unused
 * until exit.
 */
#include "ui/storage_messages.h"

#include <QDir>

namespace varnelo {

ValidationMessage files_moved_message(const QString& from, const QString& to) {
    return {QStringLiteral("プログラムのフォルダーには保存できないため、設定ファイルと記録ファイル"
                           "を次のフォルダーにコピーしました。これからはこちらに保存します。\n\n"
                           "保存先: ") +
                QDir::toNativeSeparators(to) + QStringLiteral("\nコピー元: ") +
                QDir::toNativeSeparators(from),
            QStringLiteral("保存先のフォルダー"), MessageIcon::none};
}

ValidationMessage settings_damaged_message(const QString& path) {
    return {QStringLiteral("設定ファイルが壊れています（大きすぎます）。初期値で起動します。\n"
                           "ファイルはそのまま残し、「終了」を押したときに今の値で置き換えます。"
                           "\n\nファイル: ") +
                QDir::toNativeSeparators(path),
            QStringLiteral("ファイルエラーです"), MessageIcon::warning};
}

} // namespace varnelo
