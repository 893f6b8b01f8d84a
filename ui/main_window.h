#pragma once

#include "core/circle_calc.h"
#include "ui/editable_list.h"
#include "ui/result_label.h"

#include <QWidget>
#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace varnelo {

class MessagePresenter;
class ProcessLauncher;
struct StorageError;

// The program's one window: the inputs, the results, and every command.
// Controls are public so that the event handlers' effects can be checked.
class Form1 final : public QWidget {
    Q_OBJECT
  public:
    // `program_dir` holds the settings and record files.
    Form1(const QString& program_dir, MessagePresenter& messages, ProcessLauncher& launcher,
          QWidget* parent = nullptr);

    // Start-up, before the window is first shown: fills the lists, restores
    // the settings file and calculates once. May show message boxes.
    void Form_Load();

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

    std::array<QLineEdit*, 7> Text1{}; // x1, y1, x2, y2, x3, y3, tip diameter
    QPlainTextEdit* Text2 = nullptr;   // report
    EditableList* Combo1 = nullptr;    // decimal places
    EditableList* Combo2 = nullptr;    // measurement mode
    QGroupBox* Frame2 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr,
                *Command5 = nullptr, *Command6 = nullptr, *Command7 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr,
           *Label8 = nullptr, *Label9 = nullptr, *Label10 = nullptr, *Label11 = nullptr,
           *Label12 = nullptr, *Label13 = nullptr, *Label14 = nullptr, *Label16 = nullptr,
           *Label17 = nullptr;
    // Centre X, centre Y, corrected diameter; offsets of point 3 from the centre.
    ResultLabel *Label5 = nullptr, *Label6 = nullptr, *Label7 = nullptr;
    std::array<ResultLabel*, 2> Label15{};

  signals:
    // The settings were saved on the exit button; the program ends now.
    void exit_requested();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void build_controls();
    void bind_controls();
    template <class Control> Control* control(QStringView name) const;
    void set_tab_order();
    void apply_settings_line(int index, const QString& text);
    // `during_startup`: a restored calculation that breaks the arithmetic is
    // abandoned silently rather than reported.
    void run_calculation(bool during_startup = false);
    void apply_offset_visibility(bool shown);
    void apply_display(const ResultDisplay& display);
    void step_result_font_size(qreal step, bool allowed);
    void paint_offset_toggle();
    void show_storage_error(const QString& what, const StorageError& error);

    QString program_dir_;
    MessagePresenter& messages_;
    ProcessLauncher& launcher_;
};

} // namespace varnelo
