#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLineEdit;
class QToolButton;

namespace varmintix {

class OptionField;

// The numeric spin field of the options panel: a line edit with an up and a down arrow button
// at its right edge, bound live to one OptionField. Every edit goes to the field at once, so
// the rules see a change while a game runs; every change of the field (load, step, clamp on
// leaving) shows in the line edit.
//
// The field must outlive this widget's use. The widget never touches the field while it is
// being destroyed, and a field that outlives the widget may still change: its listener then
// does nothing. Binding a second widget to the same field replaces the first one's listener.
class TSpinEdit : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString hint READ Hint)

public:
    static constexpr int FieldWidth = 45;
    static constexpr int FieldHeight = 26;
    static constexpr int ArrowButtonWidth = 11; // narrow enough that "100" fits beside it
    static constexpr int RepeatDelayMs = 400;
    static constexpr int RepeatIntervalMs = 100;

    explicit TSpinEdit(OptionField& field, QWidget* parent = nullptr);
    ~TSpinEdit() override;

    OptionField& Field() const { return field_; }

    // The option's id: the profile keys the option by it. It is never shown as a tooltip.
    const QString& Hint() const { return hint_; }

    QLineEdit* Editor() const { return editor_; }
    QToolButton* UpButton() const { return up_; }
    QToolButton* DownButton() const { return down_; }

    // How a refused key is signalled; the application's beep unless replaced.
    void SetBeep(std::function<void()> beep);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool HandleEditorKey(QKeyEvent* key);
    bool IsAcceptedCharacter(QStringView text) const;
    void StepFromButton(int delta);
    void ShowFieldText();
    void Refuse();
    void PlaceButtons();

    OptionField& field_;
    QString hint_;
    QLineEdit* editor_;
    QToolButton* up_;
    QToolButton* down_;
    std::function<void()> beep_;
};

} // namespace varmintix
