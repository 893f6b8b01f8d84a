// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "app/fit_command.h"

#include "app/fit_json.h"
#include "core/circle_calc.h"
#include "core/fit/fit_points.h"
#include "core/tolerance/tolerance_limits.h"
#include "platform/file_error_reason.h"
#include "platform/standard_output.h"
#include "storage/cp932_codec.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QStringDecoder>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <variant>

namespace varnelo {

namespace {

struct FitRequest {
    QString file;
    bool json = false;
    // Each point with its deviation; without it, the worst point alone.
    bool points = false;
    // The window's defaults for a first start.
    FitOptions options{inner_diameter_mode(), default_tip_diameter(), default_decimal_places(),
                       QStringLiteral("--tip の値"), QStringLiteral("--places の値")};
    // --nominal and --tolerance, as given; both or neither.
    std::optional<QString> nominal, tolerance;
};

// The exit statuses a script can tell apart.
constexpr int status_done = 0;    // printed; within the limits, if any were given
constexpr int status_refused = 1; // the file, its points or a value refused
constexpr int status_usage = 2;   // an unknown option, a missing value
constexpr int status_outside = 3; // printed, and a diameter outside the limits

// The mode as the window names it; the English words for scripts.
QString mode_text(const QString& value) {
    if (value == u"bore" || value == u"inner")
        return inner_diameter_mode();
    if (value == u"shaft" || value == u"outer")
        return outer_diameter_mode();
    return value; // the Japanese names, or a text the fit refuses by name
}

QString usage_error(bool japanese, const QString& english, const QString& japanese_text) {
    return (japanese ? japanese_text : english) +
           (japanese ? QStringLiteral("\n使い方は varnelo --help を見てください。")
                     : QStringLiteral("\nSee varnelo --help."));
}

std::variant<FitRequest, QString> parse_arguments(const QStringList& arguments, bool japanese) {
    FitRequest request;
    bool have_file = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString name = arguments[i];
        std::optional<QString> value;
        if (const qsizetype equals = name.indexOf(u'='); name.startsWith(u"--") && equals > 0) {
            value = name.mid(equals + 1);
            name.truncate(equals);
        }
        if (name == u"--json" && !value) {
            request.json = true;
            continue;
        }
        if (name == u"--points" && !value) {
            request.points = true;
            continue;
        }
        const bool takes_value = name == u"--fit" || name == u"--mode" || name == u"--tip" ||
                                 name == u"--places" || name == u"--nominal" ||
                                 name == u"--tolerance";
        if (!takes_value) {
            return usage_error(japanese, QStringLiteral("unknown option: %1").arg(arguments[i]),
                               QStringLiteral("知らないオプションです: %1").arg(arguments[i]));
        }
        if (!value) {
            if (i + 1 == arguments.size()) {
                return usage_error(japanese, QStringLiteral("%1 needs a value").arg(name),
                                   QStringLiteral("%1 には値が必要です").arg(name));
            }
            value = arguments[++i];
        }
        if (name == u"--fit") {
            request.file = *value;
            have_file = true;
        } else if (name == u"--mode") {
            request.options.mode = mode_text(*value);
        } else if (name == u"--tip") {
            request.options.tip_diameter = *value;
        } else if (name == u"--nominal") {
            request.nominal = *value;
        } else if (name == u"--tolerance") {
            request.tolerance = *value;
        } else {
            request.options.decimal_places = *value;
        }
    }
    if (!have_file && !arguments.isEmpty()) {
        const QString first = arguments.first().section(u'=', 0, 0);
        return usage_error(
            japanese, QStringLiteral("%1 belongs to --fit: give --fit FILE as well").arg(first),
            QStringLiteral("%1 は --fit の指定です。--fit FILE と一緒に使ってください").arg(first));
    }
    if (!have_file || request.file.isEmpty()) {
        return usage_error(japanese, QStringLiteral("--fit needs a file, or - for standard input"),
                           QStringLiteral("--fit にはファイル名（標準入力なら -）が必要です"));
    }
    // A size without its tolerance, or the reverse, judges nothing: a script
    // that forgot one must not read a status of 0 as a pass.
    if (request.nominal.has_value() != request.tolerance.has_value()) {
        const QString given =
            request.nominal ? QStringLiteral("--nominal") : QStringLiteral("--tolerance");
        const QString missing =
            request.nominal ? QStringLiteral("--tolerance") : QStringLiteral("--nominal");
        return usage_error(japanese, QStringLiteral("%1 needs %2 as well").arg(given, missing),
                           QStringLiteral("%1 には %2 も指定してください").arg(given, missing));
    }
    return request;
}

// A byte-order mark says what it is; otherwise UTF-8 when the bytes are
// valid UTF-8, else code page 932, which Japanese Windows programs write.
QString decode(const QByteArray& bytes) {
    if (const auto marked = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*marked);
        return decoder(bytes);
    }
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return decode_cp932(bytes);
}

// The bytes of `file`, or why they cannot be had, in the messages' language.
std::variant<QByteArray, QString> read_input(const QString& file, bool japanese) {
    const auto reason = [japanese](int error_number) {
        return japanese ? file_error_reason(error_number) : qt_error_string(error_number);
    };
    QFile input;
    if (file != u"-") {
        // A folder opens on some systems and fails only when read.
        const QFileInfo info(file);
        if (info.isDir())
            return japanese
                       ? QStringLiteral("フォルダーです。点の一覧のファイルを指定してください。")
                       : QStringLiteral("it is a folder, not a file of points");
        if (!info.exists() && !info.isSymLink())
            return reason(ENOENT);
        input.setFileName(file);
    }
    errno = 0;
    const bool opened =
        file == u"-" ? input.open(stdin, QIODevice::ReadOnly) : input.open(QIODevice::ReadOnly);
    const int open_error = errno;
    if (!opened)
        return open_error != 0 ? reason(open_error) : input.errorString();
    errno = 0;
    QByteArray bytes = input.readAll();
    if (input.error() != QFileDevice::NoError)
        return errno != 0 ? reason(errno) : input.errorString();
    return bytes;
}

// The points of a file read in pieces that end at a line end, never the
// whole file as bytes or text: twice through it to choose the encoding (as
// decode() chooses) and to see whether commas separate the columns, once
// more to read the points. Standard input is first copied, piece by piece,
// to a temporary file. Nothing when the file cannot be read so (a
// byte-order mark of UTF-16 or UTF-32, no temporary file to be had): the
// caller reads it whole. A QString is the reason a read failed.
std::optional<std::variant<ParsedPoints, QString>> read_points_in_pieces(const QString& name,
                                                                         bool japanese) {
    constexpr qint64 piece_size = qint64(4) << 20;
    const auto reason_of = [japanese](const QFileDevice& device) -> QString {
        const int error_number = errno;
        if (error_number != 0)
            return japanese ? file_error_reason(error_number) : qt_error_string(error_number);
        return device.errorString();
    };
    QFile named;
    QTemporaryFile spooled;
    QFile* opened = &named;
    if (name == u"-") {
        if (!named.open(stdin, QIODevice::ReadOnly))
            return std::nullopt;
    } else {
        if (QFileInfo(name).isDir())
            return std::nullopt;
        named.setFileName(name);
        errno = 0;
        if (!named.open(QIODevice::ReadOnly))
            return std::nullopt; // told, with its reason, by the whole reading
    }
    // Standard input, a pipe or a process substitution can be read once:
    // it is copied to a temporary file first.
    if (name == u"-" || named.isSequential()) {
        if (!spooled.open())
            return std::nullopt;
        for (;;) {
            errno = 0;
            const QByteArray piece = named.read(piece_size);
            if (named.error() != QFileDevice::NoError)
                return std::variant<ParsedPoints, QString>(reason_of(named));
            if (piece.isEmpty())
                break;
            errno = 0;
            if (spooled.write(piece) != piece.size())
                return std::variant<ParsedPoints, QString>(reason_of(spooled));
        }
        if (!spooled.flush())
            return std::variant<ParsedPoints, QString>(reason_of(spooled));
        opened = &spooled;
    }
    QFile& file = *opened;
    if (!file.seek(0))
        return std::variant<ParsedPoints, QString>(reason_of(file));
    const QByteArray start = file.peek(4);
    if (const auto marked = QStringConverter::encodingForData(start);
        marked && *marked != QStringConverter::Utf8) {
        if (opened != &spooled)
            return std::nullopt;
        // Standard input or a pipe is spent: its copy is read whole.
        return std::variant<ParsedPoints, QString>(parse_point_list(decode(file.readAll())));
    }
    const auto reason = [&file, &reason_of]() { return reason_of(file); };
    // Calls `each` with every piece as text; false when UTF-8 was asked for
    // and the bytes are not UTF-8.
    const auto pieces = [&file](bool cp932, auto each) -> std::optional<bool> {
        if (!file.seek(0))
            return std::nullopt;
        QByteArray held;
        for (;;) {
            errno = 0;
            const QByteArray more = file.read(piece_size);
            if (file.error() != QFileDevice::NoError)
                return std::nullopt;
            const bool end = more.isEmpty();
            held += more;
            // Cut after the last LF, so that no CR LF nor any character is
            // split (neither UTF-8 nor code page 932 has an LF inside one).
            const qsizetype cut = end ? held.size() : held.lastIndexOf('\n') + 1;
            if (cut > 0) {
                const QByteArray piece = held.first(cut);
                held.remove(0, cut);
                if (cp932) {
                    each(QStringView(decode_cp932(piece)));
                } else {
                    QStringDecoder utf8(QStringConverter::Utf8);
                    const QString text = utf8(piece);
                    if (utf8.hasError())
                        return false;
                    each(QStringView(text));
                }
            }
            if (end)
                return true;
        }
    };
    bool commas = false;
    const auto scan = [&commas](QStringView text) {
        commas = commas || PointListReader::shows_comma_columns(text);
    };
    bool cp932 = false;
    auto scanned = pieces(false, scan);
    if (scanned && !*scanned) {
        cp932 = true;
        commas = false;
        scanned = pieces(true, scan);
    }
    if (!scanned)
        return std::variant<ParsedPoints, QString>(reason());
    PointListReader reader(commas);
    if (!pieces(cp932, [&reader](QStringView text) { reader.read(text); }))
        return std::variant<ParsedPoints, QString>(reason());
    return std::variant<ParsedPoints, QString>(reader.take());
}

int refuse(const QString& message) {
    write_standard_error(QStringLiteral("varnelo: ") + message + u'\n');
    return status_refused;
}

// No limits, or both verdicts within them. A mating size that cannot be had
// (no inscribed circle in the points of a bore) is said in the report and
// leaves the least-squares verdict to decide.
bool within_limits(const ReferenceFigures& figures) {
    for (const auto& verdict : {figures.verdict, figures.mating_verdict})
        if (verdict && verdict->verdict != Verdict::within)
            return false;
    return true;
}

} // namespace

bool asks_for_fit(int argc, const char* const* argv) {
    // --json, --points, --mode, --tip, --places, --nominal and --tolerance
    // alone mean --fit too: they are
    // refused with the usage rather than ignored by a window that starts.
    for (int i = 1; i < argc; ++i) {
        for (const char* name : {"--fit", "--json", "--points", "--mode", "--tip", "--places",
                                 "--nominal", "--tolerance"}) {
            const std::size_t length = std::strlen(name);
            if (std::strncmp(argv[i], name, length) == 0 &&
                (argv[i][length] == '\0' || argv[i][length] == '='))
                return true;
        }
    }
    return false;
}

int run_fit_command(const QStringList& arguments, bool japanese) {
    const auto parsed = parse_arguments(arguments, japanese);
    if (const auto* error = std::get_if<QString>(&parsed)) {
        write_standard_error(QStringLiteral("varnelo: ") + *error + u'\n');
        return status_usage;
    }
    FitRequest request = std::get<FitRequest>(parsed);
    if (request.nominal) {
        // Before the file is read: a mistyped class refuses at once, not
        // after ten million points.
        auto limits = read_tolerance(*request.nominal, *request.tolerance);
        if (const auto* refusal = std::get_if<ToleranceRefusal>(&limits)) {
            return refuse(QStringLiteral("--nominal %1 --tolerance %2: %3")
                              .arg(*request.nominal, *request.tolerance, refusal->reason));
        }
        request.options.tolerance = std::get<ToleranceLimits>(std::move(limits));
    }
    ParsedPoints points;
    if (auto read = read_points_in_pieces(request.file, japanese)) {
        if (const auto* reason = std::get_if<QString>(&*read)) {
            return refuse(japanese
                              ? QStringLiteral("%1 を読めません: %2").arg(request.file, *reason)
                              : QStringLiteral("cannot read %1: %2").arg(request.file, *reason));
        }
        points = std::get<ParsedPoints>(std::move(*read));
    } else {
        auto bytes = read_input(request.file, japanese);
        if (const auto* reason = std::get_if<QString>(&bytes)) {
            return refuse(japanese
                              ? QStringLiteral("%1 を読めません: %2").arg(request.file, *reason)
                              : QStringLiteral("cannot read %1: %2").arg(request.file, *reason));
        }
        // Neither the bytes nor their text outlive the reading: ten million
        // points are 200 MB of file and twice that of text.
        const QString text = decode(std::get<QByteArray>(bytes));
        std::get<QByteArray>(bytes).clear();
        points = parse_point_list(text);
    }
    if (!points.unreadable.empty())
        return refuse(unreadable_rows_message(points.unreadable, points.unreadable_count));
    if (points.decimal_commas_read)
        write_standard_error(QStringLiteral("varnelo: ") + decimal_commas_note() + u'\n');
    const FitOutcome outcome =
        fit_points(points.points, request.options, points.lines, request.points);
    if (outcome.refusal)
        return refuse(outcome.refusal->prompt);

    QString out;
    if (request.json) {
        const QJsonObject report =
            fit_json_report(outcome, request.options, points.lines, request.points);
        out = QString::fromUtf8(QJsonDocument(report).toJson(QJsonDocument::Indented));
    } else {
        out = outcome.report_lines.join(u'\n') + u'\n';
    }
    if (!write_standard_output(out))
        return status_refused;
    return within_limits(outcome.figures.references) ? status_done : status_outside;
}

QString fit_help_text(bool japanese) {
    const QString japanese_text = QStringLiteral(
        "  --fit FILE   FILE（- なら標準入力）の点に円を当てはめ、中心、直径、\n"
        "               真円度（最小二乗円と最小領域円）と各点の偏差を表示します\n"
        "  --json       --fit の結果を JSON で表示します\n"
        "  --points     各点とその偏差も表示します（ないときは最大偏差の点だけ）\n"
        "  --mode M     内径計測（bore、既定）か 外径計測（shaft）\n"
        "  --tip D      接触子の直径（既定 %1）\n"
        "  --places N   小数桁数（既定 %2）\n"
        "  --nominal N --tolerance T\n"
        "               呼び寸法 N (mm) と公差 T（H7、g6 などの公差クラス、または\n"
        "               +0.021/0 のような上の許容差/下の許容差）で、最小二乗円の直径と\n"
        "               はめあいの寸法（内径は最大内接円、外径は最小外接円）を判定します\n"
        "\n"
        "--fit の終了ステータス: 0 表示した（公差内、または公差の指定なし）、\n"
        "1 ファイル・点・値を受け付けない、2 オプションの誤り、3 表示したが公差外\n");
    const QString english_text = QStringLiteral(
        "  --fit FILE   fit a circle to the points in FILE (- for standard input) and\n"
        "               print the centre, the diameter, the roundness (least-squares\n"
        "               and minimum-zone) and each point's deviation\n"
        "  --json       print the --fit result as JSON\n"
        "  --points     list every point with its deviation (else the worst one only)\n"
        "  --mode M     bore (内径計測, the default) or shaft (外径計測)\n"
        "  --tip D      diameter of the contact tip (default %1)\n"
        "  --places N   decimal places (default %2)\n"
        "  --nominal N --tolerance T\n"
        "               judge the least-squares diameter and the mating size (a bore's\n"
        "               largest inscribed circle, a shaft's smallest circumscribed one)\n"
        "               against nominal size N (mm) and tolerance T: a class such as H7\n"
        "               or g6, or the upper and lower deviations such as +0.021/0\n"
        "\n"
        "Exit status of --fit: 0 printed (within the tolerance, or none given),\n"
        "1 the file, its points or a value refused, 2 a usage error,\n"
        "3 printed, but outside the tolerance\n");
    return (japanese ? japanese_text : english_text)
        .arg(default_tip_diameter(), default_decimal_places());
}

} // namespace varnelo
