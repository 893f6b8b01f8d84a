// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "ui/saving/storage_messages.h"

#include <QDir>

namespace varnelo {

// Builds the prompt in a fixed order: the destination and source folders, the names of the copied
// files joined with an ideographic comma, then one paragraph per failure, then the retry notes.
// Example: copied {"a", "b"} with no failures gives "コピーしたファイル: a、b" and no icon.
Message files_copied_message(const QString& from, const QString& to, const QStringList& copied,
                             const std::vector<StorageError>& failures) {
    QString prompt = QStringLiteral("プログラムのフォルダーには保存できないため、"
                                    "次のフォルダーに保存します。\n\n保存先: ") +
                     QDir::toNativeSeparators(to) + QStringLiteral("\nコピー元: ") +
                     QDir::toNativeSeparators(from);
    // An empty list adds no copied-files line, so a start where every copy failed names only the
    // failures.
    if (!copied.isEmpty())
        prompt += QStringLiteral("\n\nコピーしたファイル: ") + copied.join(QStringLiteral("、"));
    // Failures are listed in the order given, and each entry gets its own paragraph, even when two
    // entries share a path.
    for (const StorageError& failure : failures) {
        prompt += QStringLiteral("\n\nコピーできなかったファイル: ") +
                  QDir::toNativeSeparators(failure.path);
        // A failure without a reason shows its path alone, with no empty 理由 line.
        if (!failure.reason.isEmpty())
            prompt += QStringLiteral("\n理由: ") + failure.reason;
    }
    // Each failed file is tried again until the window first writes a file
    // of that name itself; say when that is.
    bool settings_failed = false, records_failed = false;
    // One failure of a kind is enough to set its flag, so each retry note is added at most once,
    // however many failures share that kind.
    for (const StorageError& failure : failures) {
        settings_failed = settings_failed || failure.file == StoredFile::settings;
        records_failed = records_failed || failure.file == StoredFile::records;
    }
    // This sentence comes before both kind-specific notes, which are appended to the same
    // paragraph with no line break between them.
    if (!failures.empty())
        prompt += QStringLiteral("\n\nコピーできなかったファイルは、プログラムのフォルダーに"
                                 "そのまま残っています。");
    if (records_failed)
        prompt += QStringLiteral("記録ファイルは、次の起動時と、計測データを保存する前に、"
                                 "もう一度コピーします。");
    if (settings_failed)
        prompt += QStringLiteral("設定ファイルは次の起動時にもう一度コピーしますが、その前に"
                                 "「終了」を押すと、今の設定で新しく作成します。");
    // The warning icon marks only a start where some file could not be copied; a copy with no
    // failures is told without an icon.
    return {prompt, QStringLiteral("保存先のフォルダー"),
            failures.empty() ? MessageIcon::none : MessageIcon::warning};
}

// Fixed text that names the HOME environment variable as the missing home folder.
Message no_place_for_files_message() {
    return {QStringLiteral(
                "設定ファイルと記録ファイルを保存する場所がないため、Varnelo を起動できません。\n"
                "プログラムのフォルダーには保存できず、ホームフォルダー (環境変数 HOME) "
                "も設定されていません。"),
            QStringLiteral("保存先のフォルダー"), MessageIcon::warning};
}

// The path is shown with the platform's separators, under the same title and icon as
// file_error_message.
Message settings_damaged_message(const QString& path) {
    return {QStringLiteral("設定ファイルが壊れています（大きすぎます）。初期値で起動します。\n"
                           "ファイルはそのまま残し、「終了」を押したときに今の値で置き換えます。"
                           "\n\nファイル: ") +
                QDir::toNativeSeparators(path),
            QStringLiteral("ファイルエラーです"), MessageIcon::warning};
}

// Same layout, title and icon as settings_damaged_message, for the tolerance file.
Message tolerance_damaged_message(const QString& path) {
    return {QStringLiteral("公差のファイルが壊れているため、公差なしで起動します。\n"
                           "ファイルはそのまま残し、公差を設定したときに置き換えます。"
                           "\n\nファイル: ") +
                QDir::toNativeSeparators(path),
            QStringLiteral("ファイルエラーです"), MessageIcon::warning};
}

// The host fills %1 as given; no icon is shown, since the save itself went through.
Message lock_taken_over_message(const QString& host) {
    return {QStringLiteral("共有フォルダーに、ほかのコンピューター (%1) が保存の途中で残した"
                           "ロックファイル (varnelo-saving.lock) がありました。そのコンピューター"
                           "の保存は終わっていたため、ロックを引き継いで保存しました。")
                .arg(host),
            QStringLiteral("共有フォルダーのロック"), MessageIcon::none};
}

// Plain text rather than a Message, with the host in %1.
QString waiting_for_computer_text(const QString& host) {
    return QStringLiteral("ほかのコンピューター (%1) が保存中です。終わるのを待っています…")
        .arg(host);
}

namespace {

// Gives the first sentence of a file error for each task; several tasks also say what the program
// did instead, such as starting without a tolerance.
QString what_failed(FileTask task) {
    switch (task) {
    case FileTask::create_settings:
        return QStringLiteral("設定ファイルを作成できませんでした。");
    case FileTask::read_settings:
        return QStringLiteral("設定ファイルを読み込めませんでした。");
    case FileTask::save_settings:
        return QStringLiteral("設定ファイルに保存できませんでした。");
    case FileTask::save_record:
        return QStringLiteral("計測ﾃﾞｰﾀーを記録ファイルに保存できませんでした。");
    case FileTask::carry_over_records:
        return QStringLiteral("以前の記録ファイルをこのフォルダーにコピーできなかったため、"
                              "計測データは新しい記録ファイルに保存しました。以前の記録は"
                              "プログラムのフォルダーに残っています。");
    case FileTask::show_records:
        return QStringLiteral("記録ファイルを表示できませんでした。");
    case FileTask::start_viewer:
        return QStringLiteral("記録ファイルを表示するプログラムを起動できませんでした。");
    case FileTask::save_plot:
        return QStringLiteral("図を保存できませんでした。");
    case FileTask::read_tolerance:
        return QStringLiteral("公差のファイルを読み込めなかったため、公差なしで起動します。");
    case FileTask::save_tolerance:
        return QStringLiteral("公差をファイルに保存できませんでした。公差はこのまま使えますが、"
                              "次の起動では、ファイルに前から保存されている公差（なければ"
                              "公差なし）になります。");
    case FileTask::clear_tolerance:
        return QStringLiteral("公差のファイルを削除できませんでした。公差は解除しましたが、"
                              "次の起動ではまた設定されます。");
    }
    // Reached only for a value outside the enumerators, such as one cast from an integer; the
    // prompt then begins with the file line.
    return {};
}

} // namespace

// The prompt is what failed, a blank line, the path in native separators, and the reason on its
// own line only when it is non-empty. Example: save_plot with "C:/out/p.png" and no reason gives
// "図を保存できませんでした。\n\nファイル: C:\out\p.png" on Windows.
Message file_error_message(FileTask task, const QString& path, const QString& reason) {
    QString prompt =
        what_failed(task) + QStringLiteral("\n\nファイル: ") + QDir::toNativeSeparators(path);
    if (!reason.isEmpty())
        prompt += QStringLiteral("\n理由: ") + reason;
    return {prompt, QStringLiteral("ファイルエラーです"), MessageIcon::warning};
}

// Only the error's path and reason are used here, not its file kind.
Message file_error_message(FileTask task, const StorageError& error) {
    return file_error_message(task, error.path, error.reason);
}

// When per_user is false, dir is not used at all.
Message record_saved_message(bool per_user, const QString& dir) {
    // The program's folder is where the operator looks for the records; any
    // other folder is named.
    const QString saved =
        per_user
            ? QStringLiteral("計測ﾃﾞｰﾀｰを次のﾌｫﾙﾀﾞｰにﾌｧｲﾙ名[sp-dbase.txt]で保存しました。\n") +
                  QDir::toNativeSeparators(dir)
            : QStringLiteral("計測ﾃﾞｰﾀｰをｱﾌﾟﾘ起動ﾃﾞｨﾚｸﾄﾘｰにﾌｧｲﾙ名[sp-dbase.txt]で保存しました。");
    return {saved, QStringLiteral("計測ﾃﾞｰﾀｰ保存"), MessageIcon::none};
}

// Fixed text that points the operator to the output command that creates the record file.
Message no_records_yet_message() {
    return {QStringLiteral("まだ計測ﾃﾞｰﾀーが保存されていないため、記録ファイルはありません。\n"
                           "「計測ﾃﾞｰﾀーと計算結果のﾌｧｲﾙ出力」で保存すると作成されます。"),
            QStringLiteral("記録ﾃﾞｰﾀﾌｧｲﾙ表示"), MessageIcon::none};
}

} // namespace varnelo
