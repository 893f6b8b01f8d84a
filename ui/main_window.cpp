/*
 * Builds the measuring window from absolutely placed labels, input boxes, lists and buttons, all
 * positioned in twips, and wires each button and each list pick to a handler. Form_Load fills both
 * lists, restores the saved settings line by line and runs a first calculation on the controls the
 * constructor built. Each calculation reads the seven boxes and both lists as text, hands them to
 * compute_circle and round_and_report, and writes the outcome into the result labels and the
 * report box. Saving settings, appending the report and opening the record viewer report failures
 * through show_storage_error.
 */
#include "ui/main_window.h"

#include "core/numeric_text.h"
#include "storage/record_file.h"
#include "storage/settings_file.h"
#include "ui/japanese_font.h"
#include "ui/message_presenter.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cmath>
#include <limits>

namespace varnelo {

namespace {

// Positions and sizes are laid out in twips: 15 to a device-independent pixel.
QRect twips(int left, int top, int width, int height) {
    // Integer division truncates, but every value passed here is a multiple of 15, so twips(960,
    // 120, 3255, 1695) is exactly (64, 8, 217, 113).
    return QRect(left / 15, top / 15, width / 15, height / 15);
}

// Light cyan fills the input boxes, light yellow the frame's labels, yellow the three result
// labels, light orange the two offset labels, and cyan the offset toggle while its caption is not
// the hidden one.
const QColor light_cyan(192, 255, 255);
const QColor light_yellow(255, 255, 192);
const QColor yellow(255, 255, 0);
const QColor light_orange(255, 224, 192);
const QColor cyan(0, 255, 255);

// Read from the application palette at each call; used when a label gets no colour and for the
// offset toggle while the offsets are hidden.
QColor button_face() {
    return QApplication::palette().color(QPalette::Button);
}

// A font step is taken only while Label5's size is strictly inside these bounds, so a size
// restored as 49.5 still grows once, to 50.5, and then stops.
constexpr qreal largest_result_font = 50;
constexpr qreal smallest_result_font = 8;

// Plain text keeps captions and restored settings from being read as markup. The filled background
// paints the Window colour, which is the button face when back_colour is invalid.
QLabel* make_label(QWidget* parent, const QString& caption, const QRect& geometry,
                   Qt::Alignment horizontal = Qt::AlignLeft, const QColor& back_colour = QColor()) {
    auto* label = new QLabel(caption, parent);
    label->setGeometry(geometry);
    label->setAlignment(horizontal | Qt::AlignTop);
    label->setTextFormat(Qt::PlainText);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, back_colour.isValid() ? back_colour : button_face());
    label->setPalette(palette);
    return label;
}

void set_point_size(QLabel* label, qreal points) {
    QFont font = label->font();
    font.setPointSizeF(points);
    label->setFont(font);
}

QPushButton* make_button(QWidget* parent, const QString& caption, const QRect& geometry) {
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(geometry);
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

// Sets up a list much as EditableList does, but with no length limit and no text following, focus
// policy or accessibility of its own. The list starts empty; Form_Load adds the entries.
QComboBox* make_combo(QWidget* parent, const QString& text, const QRect& geometry) {
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert); // typed texts never join the list
    // An editable QComboBox treats a typed text that matches an entry as a
    // pick (by completion, or when typing ends with Enter or by leaving the
    // box) and reports it as activated. Only a pick from the list may run the
    // calculation, so both paths are cut.
    combo->setCompleter(nullptr);
    QObject::disconnect(combo->lineEdit(), &QLineEdit::editingFinished, combo, nullptr);
    // Lifts QLineEdit's default limit of 32767 characters; the input boxes below do the same.
    combo->lineEdit()->setMaxLength(std::numeric_limits<int>::max());
    combo->setEditText(text);
    combo->setGeometry(geometry);
    return combo;
}

} // namespace

// Keeps references to the message presenter and the launcher, which must outlive the window. The
// controls must exist before set_tab_order names them.
Form1::Form1(const QString& program_dir, MessagePresenter& messages, ProcessLauncher& launcher,
             QWidget* parent)
    : QWidget(parent), program_dir_(program_dir), messages_(messages), launcher_(launcher) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Varnelo           Oskamur"));
    setFont(gothic_font(9));
    resize(twips(0, 0, 7095, 11415).size());
    build_controls();
    set_tab_order();
}

void Form1::build_controls() {
    // Labels first: later siblings are stacked in front, so every label lies
    // behind the boxes, buttons and lists that overlap it.
    Label1 = make_label(this, QStringLiteral("計測値  X                  Y"),
                        twips(960, 120, 3255, 1695));
    Label2 = make_label(this, QStringLiteral("１"), twips(720, 600, 135, 255));
    Label3 = make_label(this, QStringLiteral("２"), twips(720, 1080, 135, 255));
    Label4 = make_label(this, QStringLiteral("３"), twips(720, 1680, 135, 255));
    Label14 = make_label(this, QStringLiteral("接触子直径"), twips(4200, 120, 1575, 255),
                         Qt::AlignHCenter);
    Label8 = make_label(this, QStringLiteral("X"), twips(720, 3600, 255, 255));
    // Label5, Label6 and Label7 show centre X, centre Y and the diameter, written by
    // apply_display.
    Label5 = make_label(this, QString(), twips(1080, 3000, 3255, 975), Qt::AlignLeft, yellow);
    Label9 = make_label(this, QStringLiteral("Y"), twips(720, 4560, 255, 255));
    Label6 = make_label(this, QString(), twips(1080, 4080, 3255, 975), Qt::AlignLeft, yellow);
    Label10 = make_label(this, QStringLiteral("D"), twips(720, 5520, 255, 255));
    Label7 = make_label(this, QString(), twips(1080, 5160, 3255, 975), Qt::AlignLeft, yellow);
    // 36 points matches the size Label12 shows at first. Label5's size is the one read by the font
    // buttons and by the settings save.
    for (QLabel* result : {Label5, Label6, Label7})
        result->setFont(gothic_font(36));
    Label16 = make_label(this, QStringLiteral("x3新座標"), twips(480, 6240, 1335, 255));
    // Label16 and Label17 caption the two offset labels; all four are shown or hidden together.
    Label15[0] =
        make_label(this, QString(), twips(360, 6480, 3255, 975), Qt::AlignLeft, light_orange);
    Label17 = make_label(this, QStringLiteral("ｙ3新座標"), twips(3840, 6240, 1335, 255));
    Label15[1] =
        make_label(this, QString(), twips(3720, 6480, 3255, 975), Qt::AlignLeft, light_orange);

    // Indices 0 to 5 are three rows of X and Y (X at even indices), and index 6 is the tip
    // diameter. Each box is 105 by 41 pixels.
    const int input_positions[7][2] = {{960, 360},  {2520, 360},  {960, 960}, {2520, 960},
                                       {960, 1560}, {2520, 1560}, {4560, 360}};
    for (int i = 0; i < 7; ++i) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("Text1_%1").arg(i));
        box->setGeometry(twips(input_positions[i][0], input_positions[i][1], 1575, 615));
        box->setFont(gothic_font(15.75, true));
        box->setMaxLength(std::numeric_limits<int>::max());
        QPalette palette = box->palette();
        palette.setColor(QPalette::Base, light_cyan);
        box->setPalette(palette);
        // Lets Form1::eventFilter see this box's key releases.
        box->installEventFilter(this);
        Text1[size_t(i)] = box;
    }
    Text1[6]->setText(QStringLiteral("6"));

    Combo2 = make_combo(this, QStringLiteral("内径計測"), twips(4560, 1200, 1575, 300));
    Command1 =
        make_button(this, QStringLiteral("中心点 XY 半径R 計算実行"), twips(840, 2220, 3615, 735));

    Frame2 = new QGroupBox(QStringLiteral("計算値"), this);
    Frame2->setGeometry(twips(4800, 1800, 1335, 3375));
    Label11 = make_label(Frame2, QStringLiteral("ﾌｫﾝﾄｻｲｽﾞ"), twips(120, 240, 1095, 255),
                         Qt::AlignHCenter, light_yellow);
    // Shows the result font size only as text; nothing reads it back.
    Label12 = make_label(Frame2, QStringLiteral("36"), twips(120, 480, 1095, 1935),
                         Qt::AlignHCenter, light_yellow);
    Label12->setFont(gothic_font(12));
    Label13 = make_label(Frame2, QStringLiteral("小数桁数"), twips(120, 2520, 1095, 735),
                         Qt::AlignHCenter, light_yellow);
    Command3 = make_button(Frame2, QStringLiteral("大"), twips(240, 1080, 855, 495));
    Command4 = make_button(Frame2, QStringLiteral("小"), twips(240, 1680, 855, 495));

    // In front of the frame, centred in the light-yellow box of Label13.
    Combo1 = make_combo(this, QStringLiteral("4"), twips(5040, 4560, 855, 300));

    Command7 = make_button(this, QStringLiteral("新X3Y3座標非表示"), twips(4800, 5280, 2055, 735));
    Command2 = make_button(this, QStringLiteral("終了"), twips(480, 7440, 6255, 735));
    Command5 = make_button(this, QStringLiteral("計測ﾃﾞｰﾀーと計算結果のﾌｧｲﾙ出力"),
                           twips(600, 8280, 3015, 615));
    Command6 = make_button(this, QStringLiteral("記録ﾃﾞｰﾀﾌｧｲﾙ表示"), twips(3600, 8280, 3135, 615));

    // Tab moves the focus rather than typing a tab, so the tab order carries on through the report
    // box.
    Text2 = new QPlainTextEdit(this);
    Text2->setGeometry(twips(480, 8880, 6135, 2295));
    Text2->setFont(gothic_font(12));
    Text2->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text2->setTabChangesFocus(true);

    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form1::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Form1::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Form1::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &Form1::Command6_Click);
    connect(Command7, &QPushButton::clicked, this, &Form1::Command7_Click);
    // Only picking an entry runs the calculation; typed or set texts do not.
    connect(Combo1, &QComboBox::activated, this, &Form1::Combo1_Click);
    connect(Combo2, &QComboBox::activated, this, &Form1::Combo2_Click);
}

// 18 entries give 17 pairs; repeating Text1[0] at the end closes the loop, so Tab from Command7
// returns to the first box.
void Form1::set_tab_order() {
    const QWidget* order[] = {Text1[0], Text1[1], Text1[2], Text1[3], Text1[4], Text1[5],
                              Text1[6], Command1, Command2, Command3, Command4, Combo1,
                              Combo2,   Text2,    Command5, Command6, Command7, Text1[0]};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(const_cast<QWidget*>(order[i]), const_cast<QWidget*>(order[i + 1]));
}

// If the settings file cannot be created, no lines are restored. A read that reports an error
// still applies whatever lines it returned. Command7 is painted after the settings are applied,
// because a restored caption can change its colour.
void Form1::Form_Load() {
    // Adding the first item would replace the design-time text; keep it.
    for (int i = 0; i <= 9; ++i)
        Combo1->addItem(QString::number(i));
    Combo1->setEditText(QStringLiteral("4"));
    Combo2->addItem(QStringLiteral("内径計測"));
    Combo2->addItem(QStringLiteral("外径計測"));
    Combo2->setEditText(QStringLiteral("内径計測"));

    SettingsLines lines;
    if (auto error = ensure_settings_file(program_dir_)) {
        show_storage_error(QStringLiteral("設定ファイルを作成できませんでした。"), *error);
    } else {
        auto read = read_settings_lines(program_dir_);
        if (read.error)
            show_storage_error(QStringLiteral("設定ファイルを読み込めませんでした。"), *read.error);
        lines = read.lines;
    }
    for (int i = 0; i < lines.size(); ++i)
        apply_settings_line(i, lines[i]);

    // With nothing restored there is nothing to forgive: report everything.
    run_calculation(/*during_startup=*/!lines.isEmpty());
    paint_offset_toggle();
    Text1[0]->setFocus();
}

// Lines before settings_line::mode fill the input boxes in order, and lines past offset_caption
// are ignored. The lists take their text as typed text rather than as a pick, so nothing is
// calculated here.
void Form1::apply_settings_line(int index, const QString& text) {
    if (index < settings_line::mode) {
        Text1[size_t(index)]->setText(text);
    } else if (index == settings_line::mode) {
        Combo2->setEditText(text);
    } else if (index == settings_line::font_size) {
        // A size that is not a usable number fails the font assignments only.
        const auto size = parse_numeric_text(text);
        // A text that does not parse gives 0 and fails the check. For "abc", "0" or "-3", every
        // label keeps its size, while Label12 still shows the text as given.
        const float points = size ? float(*size) : 0.0f;
        const bool usable = size && std::isfinite(points) && points > 0;
        if (usable) {
            for (QLabel* result : {Label5, Label6, Label7})
                set_point_size(result, points);
        }
        Label12->setText(text);
        if (usable) {
            for (QLabel* offset : Label15)
                set_point_size(offset, points);
        }
    } else if (index == settings_line::decimal_places) {
        Combo1->setEditText(text);
    } else if (index == settings_line::offset_caption) {
        // The caption is taken only when its first seven characters match this prefix; any other
        // text keeps the built-in caption.
        if (text.left(7) == QStringLiteral("新x3y3座標"))
            Command7->setText(text);
    }
}

// The mode and the decimal places go in as the texts shown, whether typed or picked. Whether
// offsets show is read from Command7's caption. Form_Load passes true only when settings lines
// were restored.
void Form1::run_calculation(bool during_startup) {
    MeasurementInput input;
    input.x1 = Text1[0]->text();
    input.y1 = Text1[1]->text();
    input.x2 = Text1[2]->text();
    input.y2 = Text1[3]->text();
    input.x3 = Text1[4]->text();
    input.y3 = Text1[5]->text();
    input.tip_diameter = Text1[6]->text();
    input.mode = Combo2->currentText();
    input.decimal_places = Combo1->currentText();
    const bool shown = offsets_shown(Command7->text());

    const CalculationOutcome outcome = compute_circle(input);
    switch (outcome.kind) {
    // Missing input is always reported and still applies the offset visibility, but the shown
    // results stay as they were.
    case CalculationOutcome::Kind::missing_input:
        messages_.show_message(outcome.message);
        apply_offset_visibility(shown);
        return;
    case CalculationOutcome::Kind::rejected:
        // At startup only arithmetic failures stay silent, and a rejection never touches the
        // offset visibility.
        if (!(during_startup && outcome.arithmetic_failure))
            messages_.show_message(outcome.message);
        return;
    case CalculationOutcome::Kind::computed:
        break;
    }

    // A rounding failure is silent at startup. With neither a display nor a failure, nothing
    // changes.
    const RoundingOutcome rounded = round_and_report(input, outcome.result, shown);
    if (rounded.display)
        apply_display(*rounded.display);
    else if (rounded.failure && !during_startup)
        messages_.show_message(*rounded.failure);
}

void Form1::apply_display(const ResultDisplay& display) {
    Label5->setText(display.centre_x);
    Label6->setText(display.centre_y);
    Label7->setText(display.diameter);
    Label15[0]->setText(display.offset_x);
    Label15[1]->setText(display.offset_y);
    QString report = display.report;
    // CRLF line ends become LF for the report box; Command5 turns them back.
    Text2->setPlainText(report.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    apply_offset_visibility(display.offsets_visible);
}

void Form1::apply_offset_visibility(bool shown) {
    for (QWidget* w : {static_cast<QWidget*>(Label15[0]), static_cast<QWidget*>(Label15[1]),
                       static_cast<QWidget*>(Label16), static_cast<QWidget*>(Label17)})
        w->setVisible(shown);
}

void Form1::Command1_Click() {
    run_calculation();
}
void Form1::Combo1_Click() {
    run_calculation();
}
void Form1::Combo2_Click() {
    run_calculation();
}

// exit_requested is emitted only after the write succeeds, so a failed save leaves the window open
// with the error shown.
void Form1::Command2_Click() {
    SettingsValues values;
    for (size_t i = 0; i < Text1.size(); ++i)
        values.inputs[i] = Text1[i]->text();
    values.mode = Combo2->currentText();
    values.font_size = float(Label5->font().pointSizeF());
    values.decimal_places = Combo1->currentText();
    values.offset_caption = Command7->text();
    if (auto error = write_settings(program_dir_, values)) {
        show_storage_error(QStringLiteral("設定ファイルに保存できませんでした。"), *error);
        return;
    }
    emit exit_requested();
}

// Label5 moves only when allowed, but the other four labels are always set to its size, so all
// five match afterwards. At 50 points Command3 just resyncs them and rewrites Label12.
void Form1::step_result_font_size(qreal step, bool allowed) {
    if (allowed)
        set_point_size(Label5, Label5->font().pointSizeF() + step);
    for (QLabel* follower : {Label6, Label7, Label15[0], Label15[1]})
        set_point_size(follower, Label5->font().pointSizeF());
    Label12->setText(number_text(float(Label5->font().pointSizeF())));
}

void Form1::Command3_Click() {
    step_result_font_size(+1, Label5->font().pointSizeF() < largest_result_font);
}

void Form1::Command4_Click() {
    step_result_font_size(-1, Label5->font().pointSizeF() > smallest_result_font);
}

// The report is appended with the current time. On success a notice without an icon follows; on
// failure only the storage error is shown.
void Form1::Command5_Click() {
    QString report = Text2->toPlainText();
    report.replace(u'\n', QStringLiteral("\r\n"));
    if (auto error = append_record(program_dir_, report, QDateTime::currentDateTime())) {
        show_storage_error(QStringLiteral("計測ﾃﾞｰﾀーを記録ファイルに保存できませんでした。"),
                           *error);
        return;
    }
    messages_.show_message(
        {QStringLiteral("計測ﾃﾞｰﾀーをｱﾌﾟﾘ起動ﾃﾞｨﾚｸﾄﾘｰにﾌｧｲﾙ名[sp-dbase.txt]で保存しました。"),
         QStringLiteral("計測ﾃﾞｰﾀｰ保存"), MessageIcon::none});
}

void Form1::Command6_Click() {
    const ViewerOutcome outcome = open_record_viewer(program_dir_, launcher_);
    // A started viewer shows nothing, a missing record file gets a notice, and a failure gets a
    // storage error.
    switch (outcome.kind) {
    case ViewerOutcome::Kind::started:
        return;
    case ViewerOutcome::Kind::nothing_saved_yet:
        messages_.show_message(
            {QStringLiteral("まだ計測ﾃﾞｰﾀーが保存されていないため、記録ファイルはありません。\n"
                            "「計測ﾃﾞｰﾀーと計算結果のﾌｧｲﾙ出力」で保存すると作成されます。"),
             QStringLiteral("記録ﾃﾞｰﾀﾌｧｲﾙ表示"), MessageIcon::none});
        return;
    case ViewerOutcome::Kind::failed:
        show_storage_error(
            QStringLiteral("記録ファイルを表示するプログラムを起動できませんでした。"),
            outcome.error);
        return;
    }
}

// Any caption but the hidden one, including a restored custom caption, switches to the hidden
// caption. The rerun makes the offset labels follow the new caption.
void Form1::Command7_Click() {
    if (Command7->text() == offsets_hidden_caption())
        Command7->setText(offsets_shown_caption());
    else
        Command7->setText(offsets_hidden_caption());
    paint_offset_toggle();
    run_calculation();
}

void Form1::paint_offset_toggle() {
    QPalette palette = Command7->palette();
    palette.setColor(QPalette::Button,
                     Command7->text() == offsets_hidden_caption() ? button_face() : cyan);
    Command7->setPalette(palette);
}

void Form1::Text1_KeyUp(int index, int key) {
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    // Index 5 goes to 6, and 6 wraps to 0.
    Text1[size_t(index < 6 ? index + 1 : 0)]->setFocus(Qt::OtherFocusReason);
}

// Acting on releases and skipping auto-repeats moves the focus once per Enter. The event is never
// consumed.
bool Form1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (!key->isAutoRepeat()) {
            for (size_t i = 0; i < Text1.size(); ++i) {
                if (watched == Text1[i])
                    Text1_KeyUp(int(i), key->key());
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The prompt holds the message, a blank line, the path with native separators, and a reason line
// only when a reason is given.
void Form1::show_storage_error(const QString& what, const StorageError& error) {
    QString prompt = what + QStringLiteral("\n\nファイル: ") + QDir::toNativeSeparators(error.path);
    if (!error.reason.isEmpty())
        prompt += QStringLiteral("\n理由: ") + error.reason;
    messages_.show_message({prompt, QStringLiteral("ファイルエラーです"), MessageIcon::warning});
}

} // namespace varnelo
