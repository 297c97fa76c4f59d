#pragma once

// A spin field bound to a colony-size option (10 to 100, default 10), shown in a small window
// beside a plain line edit that can take the keyboard focus away from it.

#include "OptionField.h"
#include "SpinEdit.h"

#include <QApplication>
#include <QLineEdit>
#include <QString>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

namespace varmintix::testing {

class SpinEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_.resize(200, 80);
        spin_ = new TSpinEdit(field_, &window_);
        spin_->move(4, 5);
        other_ = new QLineEdit(&window_);
        other_->setGeometry(60, 5, 100, 26);
        spin_->SetBeep([this] { ++beeps_; });
        window_.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
        Editor()->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), Editor());
    }

    QLineEdit* Editor() const { return spin_->Editor(); }

    // Replaces the field's text with keys, as the player would.
    void TypeOver(const QString& text) {
        QTest::keyClick(Editor(), Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            QTest::keyClick(Editor(), Qt::Key_Backspace);
        else
            QTest::keyClicks(Editor(), text);
    }

    // Clicks through the window at a child's centre, so whatever lies on top takes it.
    void ClickThroughWindow(QWidget* target) {
        const QPoint at = target->mapTo(&window_, target->rect().center());
        QTest::mouseClick(window_.windowHandle(), Qt::LeftButton, {}, at);
    }

    std::string Shown() const { return Editor()->text().toStdString(); }

    OptionField field_{"2", 10, 100, 10}; // declared first: outlives the widgets
    QWidget window_;
    TSpinEdit* spin_ = nullptr;
    QLineEdit* other_ = nullptr;
    int beeps_ = 0;
};

} // namespace varmintix::testing
