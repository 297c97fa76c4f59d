#include "WindowFixture.h"

#include "GameStyle.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>

#include <initializer_list>

namespace varmintix::testing {
namespace {

// The window with both overlay panels open, as pixels.
QImage Shot(TVorlanDogWindow& window) {
    window.BuildOverlayPanels();
    window.SetUpPnl->show();
    window.RecordPnl->show();
    window.AddPnl->show();
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

using Look = WindowTest;

// A desktop in a dark theme hands the application a dark palette before the window is made;
// the game looks the same all the same.
TEST_F(Look, ADarkPaletteOfTheDesktopChangesNoPixel) {
    const QImage usual = Shot(*window);

    const QPalette before = QApplication::palette();
    QPalette dark(QColor(0x20, 0x20, 0x20), QColor(0x30, 0x30, 0x30));
    dark.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::ButtonText, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::Base, QColor(0x10, 0x10, 0x10));
    dark.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::Highlight, QColor(0x3D, 0xAE, 0xE9));
    QApplication::setPalette(dark);
    OpenWindow();
    const QImage inTheDark = Shot(*window);
    QApplication::setPalette(before);

    ASSERT_EQ(inTheDark.size(), usual.size());
    int different = 0;
    for (int y = 0; y < usual.height(); ++y)
        for (int x = 0; x < usual.width(); ++x)
            different += usual.pixel(x, y) != inTheDark.pixel(x, y);
    EXPECT_EQ(different, 0);
}

TEST_F(Look, EveryWidgetHasTheGamesColoursAndStyle) {
    window->BuildOverlayPanels();
    EXPECT_TRUE(qobject_cast<const GameStyle*>(window->style()));
    for (const QWidget* widget :
         std::initializer_list<const QWidget*>{window->Scores, window->Edit1, window->SetUpDone}) {
        const std::string name = widget->objectName().toStdString();
        EXPECT_EQ(widget->palette().color(QPalette::Button), Silver) << name;
        EXPECT_EQ(widget->palette().color(QPalette::ButtonText), QColor(Qt::black)) << name;
    }
}

// The keyboard focus shows on every button that can take it, from the start and not only after
// the Tab key: a black frame and a dark frame of dots in the button's face, the classic look.
TEST_F(Look, AFocusedButtonShowsADottedFrameThatAnUnfocusedOneHasNot) {
    window->BuildOverlayPanels();
    window->SetUpPnl->show();
    window->RecordPnl->show();
    window->AddPnl->show();
    MakeActive();
    for (TBitBtn* button :
         {window->Scores, window->EndGameBtn, window->ShowSetUp, window->StartGame, window->Reload,
          window->SetUpDone, window->HighScoreDone, window->AddHighScore}) {
        const std::string name = button->objectName().toStdString();
        ASSERT_NE(button->focusPolicy() & Qt::TabFocus, 0) << name;
        window->Edit1->setFocus(Qt::OtherFocusReason);
        const QImage unfocused = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
        button->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(button->hasFocus()) << name;
        const QImage focused = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const auto dark = [](QRgb pixel) { return qGray(pixel) < 80 ? 1 : 0; };
        int changed = 0, darker = 0;
        for (int y = 0; y < focused.height(); ++y) {
            for (int x = 0; x < focused.width(); ++x) {
                changed += focused.pixel(x, y) != unfocused.pixel(x, y);
                darker += dark(focused.pixel(x, y)) - dark(unfocused.pixel(x, y));
            }
        }
        EXPECT_GT(changed, button->width()) << name << ": the focus does not show";
        EXPECT_GT(darker, button->width()) << name << ": no dark frames";
    }
}

// The columns of red ink inside a label's place on the window's picture.
struct Ink {
    int left = -1, right = -1; // first and last column with ink, in screen pixels; -1: none
};
Ink InkOf(const QImage& shot, QRect place) {
    Ink ink;
    for (int x = place.left(); x <= place.right(); ++x) {
        for (int y = place.top(); y <= place.bottom(); ++y) {
            const QColor c = shot.pixelColor(x, y);
            if (c.red() > 120 && c.green() < 90 && c.blue() < 90) {
                if (ink.left < 0)
                    ink.left = x - place.left();
                ink.right = x - place.left();
                break;
            }
        }
    }
    return ink;
}

// Each counter's caption, at this screen's scale, keeps a clear pixel column from both edges of
// its label: one that runs to the edge is cut off, and two neighbours would read as one word.
// The panels' labels, sized to their texts, show them whole.
TEST_F(Look, EveryCaptionLiesInsideItsLabelWithRoomOnBothSides) {
    window->BuildOverlayPanels();
    const int scale = int(window->devicePixelRatioF());
    int seen = 0;
    // The scores panel lies over the options panel: one at a time.
    for (QWidget* panel : {window->SetUpPnl, window->RecordPnl}) {
        panel->show();
        const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (const QLabel* label : window->findChildren<QLabel*>()) {
            if (!label->isVisible() || label->wordWrap())
                continue;
            ++seen;
            const std::string name = label->objectName().toStdString();
            const QRect place(label->mapTo(window.get(), QPoint(0, 0)) * scale,
                              label->size() * scale);
            const Ink ink = InkOf(shot, place);
            ASSERT_GE(ink.left, 0) << name << " shows no text";
            if (label->parentWidget() != window->StatsPnl) {
                // A panel's label is sized to its text: all of it shows.
                EXPECT_GE(label->width(),
                          QFontMetrics(label->font()).horizontalAdvance(label->text()))
                    << name << " is cut off";
                continue;
            }
            EXPECT_GE(ink.left, scale) << name << " touches its left edge";
            EXPECT_LE(ink.right, place.width() - 1 - scale) << name << " touches its right edge";
        }
        panel->hide();
    }
    EXPECT_GE(seen, 2 * 7 + 6 + 1)
        << "the seven captions twice, the options' and the list's labels";
}

} // namespace
} // namespace varmintix::testing
