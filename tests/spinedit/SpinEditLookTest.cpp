/*
 * Checks how the spin field looks and where its parts lie. The tests set a palette, font or cursor
 * on the window and then ask the child widgets what they ended up with, which separates what the
 * field inherits, its font, from what it keeps for itself, its colours and cursors. Others measure
 * geometry, painted pixels and text width, and the last one walks the focus through the field with
 * Tab.
 */
#include "SpinEditFixture.h"

#include "Assets.h"
#include "VorlanDogForm.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPushButton>

namespace varmintix::testing {
namespace {

// The face the window gives its options panel.
QFont PanelFont() {
    return WindowFont(assets::LoadEmbeddedFont());
}

// Gives the top left corner of the text cursor in the editor's own coordinates. The order matters:
// the cursor is moved, the paint settles the scrolling, and only then is the rectangle read.
QPoint CursorAt(QLineEdit* editor, int position) {
    editor->setCursorPosition(position);
    editor->grab(); // the line edit settles its scrolling when it paints
    return editor->inputMethodQuery(Qt::ImCursorRectangle).toRect().topLeft();
}

TEST_F(SpinEditTest, FieldIsRedTextOnBlackInTheInheritedFont) {
    QPalette panel = window_.palette();
    panel.setColor(QPalette::Window, Qt::black);
    window_.setPalette(panel);
    window_.setFont(PanelFont());
    EXPECT_EQ(Editor()->font(), PanelFont());

    const QPalette colours = Editor()->palette();
    EXPECT_EQ(colours.color(QPalette::Active, QPalette::Text), QColor(Qt::red));
    EXPECT_EQ(colours.color(QPalette::Active, QPalette::Base), QColor(Qt::black));

    field_.SetText("88");
    other_->setFocus(); // the focus frame has a colour of its own
    const QImage shot = Editor()->grab().toImage();
    int red = 0;
    int black = 0;
    for (int y = 0; y < shot.height(); ++y) {
        // The columns on the right, as wide as an arrow button, are left out so that only the text
        // area is counted.
        for (int x = 0; x < shot.width() - TSpinEdit::ArrowButtonWidth; ++x) {
            const QColor c = shot.pixelColor(x, y);
            // Each comparison adds 0 or 1. The limits are loose because smoothed edges of the
            // digits blend red with black.
            red += c.red() > 200 && c.green() < 60 && c.blue() < 60;
            black += c.red() < 20 && c.green() < 20 && c.blue() < 20;
        }
    }
    EXPECT_GT(red, 20) << "the digits are drawn in red";
    EXPECT_GT(black, shot.width() * shot.height() / 3) << "on a black ground";
    // Column 0 at half height lies on the frame, clear of the digits.
    const QColor edge = shot.pixelColor(0, shot.height() / 2);
    EXPECT_GT(edge.lightness(), 40) << "its frame stands out from a black panel";
}

TEST_F(SpinEditTest, ArrowButtonsKeepTheStandardButtonColours) {
    QPalette panel = window_.palette();
    panel.setColor(QPalette::Window, Qt::black);
    panel.setColor(QPalette::WindowText, Qt::red);
    panel.setColor(QPalette::Button, Qt::black);
    panel.setColor(QPalette::ButtonText, Qt::red);
    window_.setPalette(panel);
    for (const QToolButton* button : {spin_->UpButton(), spin_->DownButton()}) {
        for (const QPalette::ColorRole role :
             {QPalette::Window, QPalette::WindowText, QPalette::Button, QPalette::ButtonText})
            EXPECT_EQ(button->palette().color(role), QApplication::palette().color(role));
    }
    EXPECT_EQ(Editor()->palette().color(QPalette::Text), QColor(Qt::red));
}

TEST_F(SpinEditTest, TextCursorOverTheTextArrowCursorOverTheButtons) {
    window_.setCursor(Qt::CrossCursor); // a sight over the panel must not reach the field
    EXPECT_EQ(Editor()->cursor().shape(), Qt::IBeamCursor);
    EXPECT_EQ(spin_->UpButton()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(spin_->DownButton()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(SpinEditTest, ArrowButtonsSitAtTheRightEdgeUpAboveDown) {
    EXPECT_EQ(spin_->size(), QSize(45, 26));
    EXPECT_EQ(spin_->sizeHint(), QSize(45, 26));
    const QRect up = spin_->UpButton()->geometry();
    const QRect down = spin_->DownButton()->geometry();
    EXPECT_TRUE(spin_->rect().contains(up));
    EXPECT_TRUE(spin_->rect().contains(down));
    EXPECT_LE(up.bottom(), down.top());
    EXPECT_EQ(up.left(), down.left());
    // QRect::right() is the last column inside the rectangle. With a width of 45 that column is 44
    // at most, and 42 or more leaves no more than two free beside the buttons.
    EXPECT_GE(up.right(), spin_->width() - 3);
    EXPECT_GE(up.height() + down.height(), spin_->height() - 4);

    // What lies on top where the player clicks.
    EXPECT_EQ(spin_->childAt(up.center()), spin_->UpButton());
    // childAt returns the topmost visible child at a point, so this fails if the editor covers a
    // button, even when both geometries are right.
    EXPECT_EQ(spin_->childAt(down.center()), spin_->DownButton());
    EXPECT_EQ(spin_->childAt(QPoint(8, spin_->height() / 2)), Editor());
}

TEST_F(SpinEditTest, ThreeDigitValueFitsBesideTheArrows) {
    window_.setFont(PanelFont());
    // If the embedded font had not loaded, Qt would substitute another and the widths below would
    // be measured in the wrong face.
    ASSERT_EQ(QFontInfo(Editor()->font()).family(), assets::LoadEmbeddedFont());
    field_.SetText("100");
    // The two ends are measured in separate paints. Were the text too wide, showing position 3
    // would scroll it and shorten the distance between them.
    const QPoint start = CursorAt(Editor(), 0);
    const QPoint end = CursorAt(Editor(), 3);
    // Unscrolled: the end of the text lies a whole text width from its start.
    EXPECT_EQ(end.x() - start.x(), QFontMetrics(Editor()->font()).horizontalAdvance("100"));
    EXPECT_LE(end.x(), spin_->UpButton()->x());
}

TEST_F(SpinEditTest, HintIsTheOptionIdAndNeverATooltip) {
    // "2" is the first argument the fixture gives its option.
    EXPECT_EQ(spin_->Hint(), "2");
    EXPECT_EQ(spin_->property("hint").toString(), "2");
    for (const QWidget* w :
         {static_cast<QWidget*>(spin_), static_cast<QWidget*>(Editor()),
          static_cast<QWidget*>(spin_->UpButton()), static_cast<QWidget*>(spin_->DownButton())})
        EXPECT_TRUE(w->toolTip().isEmpty()) << w->metaObject()->className();
}

TEST_F(SpinEditTest, TabOrderPassesThroughTheFieldOnceAndSkipsItsArrows) {
    auto* done = new QPushButton(QStringLiteral("OK"), &window_);
    done->setGeometry(4, 40, 69, 33);
    // Makes the button a Tab stop whatever the platform's habit for push buttons is.
    done->setFocusPolicy(Qt::StrongFocus);
    // The window is already on screen, and a child added after that stays hidden until it is
    // shown.
    done->show();
    // Tab order is built in pairs from front to back, giving other_, the field, then the button.
    QWidget::setTabOrder(other_, spin_);
    QWidget::setTabOrder(spin_, done);

    other_->setFocus();
    QTest::keyClick(other_, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Editor());
    EXPECT_EQ(Editor()->selectedText(), Editor()->text()) << "tabbing in selects the value";
    QTest::keyClick(Editor(), Qt::Key_Tab);
    // One Tab is enough to get past the field, so neither arrow button is a stop of its own; the
    // way back below checks the same in reverse.
    EXPECT_EQ(QApplication::focusWidget(), done);
    QTest::keyClick(done, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), Editor());
    spin_->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), Editor()) << "focusing the field focuses its text";
    EXPECT_EQ(beeps_, 0);
}

} // namespace
} // namespace varmintix::testing
