// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "core/circle_calc.h"
#include "core/tolerance/tolerance_limits.h"
#include "ui/common/enter_key.h"
#include "ui/controls/editable_list.h"
#include "ui/controls/input_box.h"
#include "ui/controls/report_box.h"
#include "ui/controls/result_label.h"

#include <QWidget>
#include <array>
#include <chrono>
#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace varnelo {

class SaveRunner;
class TipCalibrationDialog;
class MessagePresenter;
class MultiPointDialog;
class ProcessLauncher;
class StoredFiles;
class ToleranceDialog;
class ToleranceStrip;
struct StorageError;
enum class FileTask;
struct ViewerOutcome;

// What the window works with, made by main() or by a test and passed in.
struct FormServices {
    // The settings and record files, and the folder that holds them.
    StoredFiles& stored;
    MessagePresenter& messages;
    ProcessLauncher& launcher;
    // How long a save waits for another save in the same folder before it is
    // reported; the window keeps painting meanwhile (SaveRunner).
    std::chrono::milliseconds lock_wait{5000};
};

// The program's one window: the inputs, the results, and every command.
//
// Its controls keep the names the form was designed with; each is also the
// widget's objectName, by which tests find them:
//
//   Text1(0)..Text1(5)  x1, y1, x2, y2, x3, y3 as typed
//   Text1(6)            the contact tip's diameter
//   Combo1              decimal places of the results
//   Combo2              measurement mode: 内径計測 (bore) or 外径計測 (shaft)
//   Label5, Label6      centre X and Y             (result labels)
//   Label7              tip-corrected diameter     (result label)
//   Label15(0), (1)     point 3's offsets from the centre, with Label16/17
//   Label12             the results' font size, in the Frame2 "計算値" frame
//   Text2               the report; what Command5 saves, edits included
//   Command1            calculate
//   Command2            save the settings and exit ("終了")
//   Command3, Command4  results' font one point larger, smaller
//   Command5            put the report at the top of the record file
//   Command6            open the record file in the text editor
//   Command7            show or hide point 3's offsets (its caption says which)
//   Label1..4, 8..11, 13, 14: captions
//
// While a tolerance is set (the diameter's context menu, Ctrl+Shift+T), the
// verdict strip ToleranceStrip lies below the results, the controls below
// it move down by its height and the form grows by as much; without one the
// form is the designed one, control for control.
class Form1 final : public QWidget {
    Q_OBJECT
  public:
    // Its saves run one at a time through `saves`, which outlives it.
    Form1(const FormServices& services, SaveRunner& saves, QWidget* parent = nullptr);
    ~Form1() override;

    // Start-up, before the window is first shown: fills the lists, restores
    // the settings file and calculates once. May show message boxes. Ends
    // with loaded(), at once or, when the settings file is to be made
    // first, once it is.
    void Form_Load();

    // Puts `report` (lines joined by CR LF) at the top of the record file
    // and tells the operator how it went: Command5's save, and the one way
    // any other part of the program saves a record: the same lock, wait and
    // confirmation, and the program's input held meanwhile (one record per
    // press), no window closed before the operator is told.
    void save_record(const QString& report);

    // The tolerance the diameter is judged against; none while the window
    // is the designed one.
    std::optional<ToleranceLimits> tolerance() const { return tolerance_; }

  signals:
    // Form_Load() is through: the window may be shown.
    void loaded();
    // The settings were saved on the exit button; the program ends now.
    void exit_requested();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Command1_Click();
    void Combo1_Click();
    void Combo2_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void Text1_KeyUp(int index, int key);

    // The tip-diameter box's "接触子直径の校正" (main_window_calibration.cpp).
    void add_tip_calibration();
    void open_tip_calibration();
    void apply_tip_calibration();
    // The point boxes' "多点測定" (main_window_multi_point.cpp).
    void add_multi_point();
    void open_multi_point();
    // The diameter's "公差の設定" and the verdict strip
    // (main_window_tolerance.cpp).
    void add_tolerance();
    void open_tolerance();
    void apply_tolerance_choice();
    // Shows `limits` (the strip, the form grown) or none (the designed form).
    void set_tolerance(const std::optional<ToleranceLimits>& limits);
    // Saves or removes the tolerance file off the window's thread.
    void store_tolerance();
    // At start: the tolerance file, if there is one.
    void restore_tolerance();
    QString shown_places() const;
    // The strip after each result and each change of the tolerance.
    void show_verdict();
    // The report that 計測ﾃﾞｰﾀｰ保存 saves, with the tolerance's line when one
    // is set.
    QString report_with_tolerance(QString report) const;

    void build_controls();
    void bind_controls();
    template <class Control> Control* control(QStringView name) const;
    void set_tab_order();
    void restore_settings(bool from_file);
    void apply_settings_line(int index, const QString& text);
    // `during_startup`: a restored calculation that breaks the arithmetic is
    // abandoned silently rather than reported.
    void run_calculation(bool during_startup = false);
    // The seven boxes and both lists as they read now.
    MeasurementInput read_inputs() const;
    void apply_offset_visibility(bool shown);
    void apply_display(const ResultDisplay& display);
    void step_result_font_size(qreal step, bool allowed);
    void show_font_size_text(const QString& text);
    void paint_offset_toggle();
    void show_storage_error(FileTask task, const StorageError& error);
    void viewer_opened(const ViewerOutcome& outcome);

    std::array<InputBox*, 7> Text1{};
    ReportBox* Text2 = nullptr;
    EditableList* Combo1 = nullptr;
    EditableList* Combo2 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr,
                *Command5 = nullptr, *Command6 = nullptr, *Command7 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr,
           *Label8 = nullptr, *Label9 = nullptr, *Label10 = nullptr, *Label11 = nullptr,
           *Label12 = nullptr, *Label13 = nullptr, *Label14 = nullptr, *Label16 = nullptr,
           *Label17 = nullptr;
    ResultLabel *Label5 = nullptr, *Label6 = nullptr, *Label7 = nullptr;
    std::array<ResultLabel*, 2> Label15{};

    StoredFiles& stored_;
    MessagePresenter& messages_;
    ProcessLauncher& launcher_;
    SaveRunner& saves_;
    bool opening_viewer_ = false;
    // Whether point 3's offsets show: Command7's caption says it to the
    // operator, and goes into the settings file as it reads.
    bool offsets_shown_ = false;
    EnterKey enter_;
    // Kept between openings, so that the gauge stays as the operator left it.
    TipCalibrationDialog* tip_calibration_ = nullptr;
    QAction* multi_point_action_ = nullptr;
    MultiPointDialog* multi_point_ = nullptr;
    std::optional<ToleranceLimits> tolerance_;
    ToleranceDialog* tolerance_dialog_ = nullptr;
    // Made when a tolerance is set, deleted when it is cleared.
    ToleranceStrip* tolerance_strip_ = nullptr;
    // What the result on display was calculated from: the strip judges the
    // diameter with its decimal places and its three points.
    std::optional<MeasurementInput> displayed_input_;
};

} // namespace varnelo
