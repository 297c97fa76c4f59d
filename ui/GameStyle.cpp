#include "GameStyle.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

namespace varmintix {

namespace {

const QColor Grey{0x80, 0x80, 0x80};
const QColor Navy{0x00, 0x00, 0x80};

} // namespace

QPalette GamePalette() {
    QPalette colours(Qt::black, Silver, Qt::white, Grey, Grey, Qt::black, Qt::white, Qt::white,
                     Silver);
    colours.setColor(QPalette::Midlight, QColor(0xDF, 0xDF, 0xDF));
    colours.setColor(QPalette::Shadow, Qt::black);
    colours.setColor(QPalette::Highlight, Navy);
    colours.setColor(QPalette::HighlightedText, Qt::white);
    colours.setColor(QPalette::Link, Navy);
    colours.setColor(QPalette::LinkVisited, Navy);
    colours.setColor(QPalette::AlternateBase, Silver);
    colours.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xE1));
    colours.setColor(QPalette::ToolTipText, Qt::black);
    colours.setColor(QPalette::PlaceholderText, Grey);
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::HighlightedText})
        colours.setColor(QPalette::Disabled, role, Grey);
    colours.setColor(QPalette::Disabled, QPalette::Base, Silver);
    colours.setColor(QPalette::Disabled, QPalette::Highlight, Grey);
    // The inactive window looks as the active one: nothing of the game fades with the focus.
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto r = static_cast<QPalette::ColorRole>(role);
        colours.setColor(QPalette::Inactive, r, colours.color(QPalette::Active, r));
    }
    return colours;
}

GameStyle::GameStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Windows"))) {}

void GameStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const {
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element != CE_PushButton || !(option->state & State_HasFocus))
        return;
    // The dotted frame, drawn the same way at every scale.
    const QRect face = option->rect.adjusted(4, 4, -5, -5);
    painter->save();
    painter->setPen(QPen(option->palette.color(QPalette::ButtonText), 1, Qt::DotLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(face);
    painter->restore();
}

} // namespace varmintix
