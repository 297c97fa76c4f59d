#include "WindowFixture.h"

#include "GameStyle.h"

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

} // namespace
} // namespace varmintix::testing
