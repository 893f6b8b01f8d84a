// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "ui/calibration/tip_calibration_dialog.h"

#include "ui/controls/input_limits.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace varnelo {

namespace {

QLabel* value_label(const QString& name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// A value shown with its caption: the caption names it for a screen reader,
// the value is told as its description.
void show_value(QLabel* label, const QString& value) {
    label->setText(value);
    label->setAccessibleDescription(value);
}

QLabel* wrapped_text(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace

TipCalibrationDialog::TipCalibrationDialog(QWidget* parent) : EnterDialog(parent) {
    setObjectName(QStringLiteral("TipCalibrationDialog"));
    setWindowTitle(QStringLiteral("接触子直径の校正"));
    build();
}

void TipCalibrationDialog::build() {
    // Everything but the record box and the buttons scrolls where the screen
    // is too small for it (1366x768 at 200 %); the dialog grows to show a
    // reason whole where the screen has room (fit_to_content).
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("calibration_content"));
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(wrapped_text(
        QStringLiteral("直径が分かっているリングゲージの内側、または栓ゲージ・マスターの外側を"
                       "3点測り、メイン画面の x1 から y3 に入力してから開いてください。"
                       "その3点が接触子の中心でたどった円の直径（軌跡径）と"
                       "ゲージ径から、接触子の有効な直径を求めます。"),
        this));

    auto* points = new QGroupBox(QStringLiteral("ゲージで測った3点（メイン画面の x1 から y3）"));
    auto* grid = new QGridLayout(points);
    grid->addWidget(new QLabel(QStringLiteral("X"), points), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Y"), points), 0, 2);
    for (int row = 0; row < 3; ++row) {
        grid->addWidget(new QLabel(QStringLiteral("%1").arg(row + 1), points), row + 1, 0);
        for (int column = 0; column < 2; ++column) {
            const QString name =
                (column == 0 ? QStringLiteral("x%1") : QStringLiteral("y%1")).arg(row + 1);
            QLabel* value = value_label(name, points);
            value->setAccessibleName(name);
            points_[row * 2 + column] = value;
            grid->addWidget(value, row + 1, column + 1);
        }
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    layout->addWidget(points);

    auto* gauge = new QGroupBox(QStringLiteral("ゲージ"));
    auto* gauge_layout = new QFormLayout(gauge);
    ring_ = new QRadioButton(QStringLiteral("リングゲージ（内側を測った）"), gauge);
    ring_->setObjectName(QStringLiteral("gauge_ring"));
    plug_ = new QRadioButton(QStringLiteral("栓ゲージ・マスター（外側を測った）"), gauge);
    plug_->setObjectName(QStringLiteral("gauge_plug"));
    ring_->setChecked(true);
    gauge_layout->addRow(ring_);
    gauge_layout->addRow(plug_);
    gauge_diameter_ = new QLineEdit(gauge);
    gauge_diameter_->setObjectName(QStringLiteral("gauge_diameter"));
    gauge_diameter_->setMaxLength(input_box_limit);
    gauge_diameter_->setAccessibleName(QStringLiteral("ゲージ径"));
    gauge_layout->addRow(QStringLiteral("ゲージ径"), gauge_diameter_);
    layout->addWidget(gauge);

    auto* results = new QGroupBox(QStringLiteral("校正結果"));
    auto* results_layout = new QFormLayout(results);
    const struct {
        QLabel*& label;
        const char16_t* name;
        const char16_t* caption;
    } rows[] = {
        {traced_, u"traced", u"軌跡径"},
        {effective_tip_, u"effective_tip", u"有効接触子直径"},
        {current_tip_, u"current_tip", u"いまの接触子直径"},
        {difference_, u"difference", u"差（有効 − いま）"},
    };
    for (const auto& row : rows) {
        row.label = value_label(QString::fromUtf16(row.name), results);
        row.label->setAccessibleName(QString::fromUtf16(row.caption));
        results_layout->addRow(QString::fromUtf16(row.caption), row.label);
    }
    layout->addWidget(results);
    results_ = results;
    // The reason and its confirmation stay in view below the scrolled part,
    // on any screen.
    status_ = wrapped_text(QString(), this);
    status_->setObjectName(QStringLiteral("status"));
    status_->setAccessibleName(QStringLiteral("校正の確認"));
    caution_confirmed_ =
        new QCheckBox(QStringLiteral("確かめたうえで、この値を接触子直径にする"), this);
    caution_confirmed_->setObjectName(QStringLiteral("caution_confirmed"));

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("calibration_scroll"));
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidget(content);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(scroll_, 1);
    outer->addWidget(status_);
    outer->addWidget(caution_confirmed_);

    keep_record_ = new QCheckBox(QStringLiteral("校正の記録を記録ファイル（sp-dbase.txt）に残す"));
    keep_record_->setObjectName(QStringLiteral("keep_record"));
    outer->addWidget(keep_record_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    apply_ = new QPushButton(QStringLiteral("適用"), this);
    apply_->setObjectName(QStringLiteral("apply"));
    cancel_ = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel_->setObjectName(QStringLiteral("cancel"));
    // Enter is handled by the dialog itself, on the key's release.
    for (QPushButton* button : {apply_, cancel_}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    outer->addLayout(buttons);
    follow_enter_on_controls();
    // Wide enough that the explanations wrap into a few lines at any font size.
    setMinimumWidth(fontMetrics().averageCharWidth() * 64);

    connect(ring_, &QRadioButton::toggled, this, &TipCalibrationDialog::recalculate);
    connect(gauge_diameter_, &QLineEdit::textChanged, this, &TipCalibrationDialog::recalculate);
    connect(caution_confirmed_, &QCheckBox::toggled, this, &TipCalibrationDialog::update_apply);
    connect(apply_, &QPushButton::clicked, this, [this] {
        if (apply_->isEnabled())
            accept();
    });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void TipCalibrationDialog::set_window_values(const TipCalibrationInput& from_window) {
    window_values_ = from_window;
    const MeasurementInput& window = from_window.window;
    const QString* texts[] = {&window.x1, &window.y1, &window.x2,
                              &window.y2, &window.x3, &window.y3};
    for (int i = 0; i < 6; ++i)
        show_value(points_[i], *texts[i]);
    show_value(current_tip_, window.tip_diameter);
    keep_record_->setChecked(false);
    forget_enter();
    recalculate();
    gauge_diameter_->setFocus();
    gauge_diameter_->selectAll();
}

TipCalibrationInput TipCalibrationDialog::input() const {
    TipCalibrationInput in = window_values_;
    in.gauge = plug_->isChecked() ? GaugeKind::plug : GaugeKind::ring;
    in.gauge_diameter = gauge_diameter_->text();
    return in;
}

bool TipCalibrationDialog::keep_record() const {
    return keep_record_->isChecked();
}

void TipCalibrationDialog::recalculate() {
    const TipCalibrationOutcome outcome = calibrate_tip(input());
    calibration_ = outcome.calibration;
    // A changed calibration is a new value: it is confirmed anew.
    caution_confirmed_->setChecked(false);
    if (!calibration_) {
        for (QLabel* value : {effective_tip_, difference_})
            show_value(value, QString());
        // The points' own figure stays: beside a wrong gauge it shows why.
        show_value(traced_, outcome.traced_text);
        // Until a gauge diameter is typed there is nothing to refuse yet.
        const bool waiting = gauge_diameter_->text().isEmpty() &&
                             outcome.refused == TipCalibrationOutcome::Refused::gauge_diameter;
        show_value(status_, waiting ? QStringLiteral("ゲージ径を入力してください。")
                                    : outcome.refusal->prompt);
        caution_confirmed_->hide();
    } else {
        show_value(traced_, calibration_->traced_text);
        show_value(effective_tip_, calibration_->effective_tip_text);
        show_value(difference_, calibration_->difference_text);
        // A plug measured in 内径計測 would come back as a bore 2 tips
        // larger: the mode follows the gauge, and the dialog says so.
        const QString mode = calibration_mode(input().gauge);
        const QString apply_text =
            window_values_.window.mode == mode
                ? QStringLiteral("「適用」で、有効接触子直径を接触子直径の欄に入れて"
                                 "計算し直します。")
                : QStringLiteral("「適用」で、有効接触子直径を接触子直径の欄に入れ、"
                                 "測定モードを「%1」に切り替えて計算し直します"
                                 "（ゲージの直径が表示されます）。")
                      .arg(mode);
        show_value(status_, calibration_->caution ? *calibration_->caution + u'\n' + apply_text
                                                  : apply_text);
        caution_confirmed_->setVisible(calibration_->caution.has_value());
    }
    update_apply();
    fit_to_content();
}

void TipCalibrationDialog::fit_to_content() {
    if (!isVisible())
        return;
    QWidget* content = scroll_->widget();
    content->layout()->activate();
    const int content_width = scroll_->viewport()->width();
    const int content_height = content->hasHeightForWidth() ? content->heightForWidth(content_width)
                                                            : content->sizeHint().height();
    // What the dialog holds besides the scrolled part: the record box, the
    // buttons and the margins.
    const int around = height() - scroll_->viewport()->height();
    int wanted = content_height + around;
    if (const QScreen* shown_on = screen()) {
        // The title bar and frame as the window system draws them.
        const int frame = frameGeometry().height() - height();
        wanted = std::min(wanted, shown_on->availableGeometry().height() - frame);
    }
    if (height() < wanted) {
        resize(width(), wanted);
        // Moved up where the bigger dialog would leave the screen.
        if (const QScreen* shown_on = screen()) {
            const QRect available = shown_on->availableGeometry();
            const QRect outside = frameGeometry();
            if (outside.bottom() > available.bottom())
                move(x(), std::max(available.top(), y() - (outside.bottom() - available.bottom())));
        }
    }
    // Where the rest scrolls, the figures and the gauge diameter being typed
    // are brought into view once the scrolled part has its new size.
    QTimer::singleShot(0, this, [this] {
        scroll_->ensureWidgetVisible(results_, 0, 0);
        scroll_->ensureWidgetVisible(gauge_diameter_, 0, 0);
    });
}

void TipCalibrationDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    fit_to_content();
}

void TipCalibrationDialog::update_apply() {
    apply_->setEnabled(calibration_ && (!calibration_->caution || caution_confirmed_->isChecked()));
}

void TipCalibrationDialog::enter_released() {
    if (apply_->isEnabled())
        apply_->click();
}

} // namespace varnelo
