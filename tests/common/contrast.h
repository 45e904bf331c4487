#pragma once

// Contrast of what a widget paints, for the dark-palette tests: the ratio of its
// letters against its back, measured on the widget's own painting, as WCAG
// defines it (4.5 for normal text).

#include <gtest/gtest.h>

#include <QApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace Contrast {

inline double luminance(QRgb rgb)
{
    auto channel = [](int v) {
        const double c = v / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

inline double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A dark palette as desktops ship it: light text on dark grey, a blue
// highlight with dark highlighted text.
inline QPalette darkPalette()
{
    QPalette p;
    const QColor dark(53, 53, 53);
    p.setColor(QPalette::Window, dark);
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Base, QColor(25, 25, 25));
    p.setColor(QPalette::AlternateBase, dark);
    p.setColor(QPalette::Text, Qt::white);
    p.setColor(QPalette::Button, dark);
    p.setColor(QPalette::ButtonText, Qt::white);
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::black);
    p.setColor(QPalette::Disabled, QPalette::WindowText, Qt::gray);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, Qt::gray);
    return p;
}

struct Caption
{
    double ratio = 0;
    int letterPixels = 0;
};

// The widget's own painting, without children and without anti-aliasing, so
// that its letters are one colour: the commonest colour inside its edges is
// the back, the commonest one that stands apart from it the letters.
inline Caption measure(QWidget *widget)
{
    QFont font = widget->font();
    font.setStyleStrategy(QFont::NoAntialias);
    widget->setFont(font);
    const QRgb unpainted = qRgb(255, 0, 255);
    QImage image(widget->size(), QImage::Format_RGB32);
    image.fill(unpainted);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    // An option's indicator is no part of its caption.
    if (auto *option = qobject_cast<QRadioButton *>(widget)) {
        QStyleOptionButton look;
        look.initFrom(option);
        QPainter(&image).fillRect(option->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &look, option),
                                  QColor(unpainted));
    }
    QHash<QRgb, int> counts;
    for (int y = 3; y < image.height() - 3; ++y)
        for (int x = 3; x < image.width() - 3; ++x)
            if (image.pixel(x, y) != unpainted)
                ++counts[image.pixel(x, y)];
    QRgb back = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            back = it.key();
        }
    Caption caption;
    QRgb letters = back;
    int mostLetters = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (contrast(it.key(), back) > 1.5 && it.value() > mostLetters) {
            mostLetters = it.value();
            letters = it.key();
        }
    caption.letterPixels = mostLetters;
    caption.ratio = contrast(letters, back);
    return caption;
}

inline void expectReadable(QWidget *widget, const QString &what)
{
    ASSERT_TRUE(widget) << what.toStdString();
    const Caption c = measure(widget);
    EXPECT_GE(c.letterPixels, 3) << what.toStdString() << ": no letters seen";
    EXPECT_GE(c.ratio, 4.5) << what.toStdString();
}

// The dark palette for the length of a test.
class DarkPalette : public testing::Test
{
protected:
    void SetUp() override
    {
        saved = QApplication::palette();
        QApplication::setPalette(darkPalette());
    }
    void TearDown() override { QApplication::setPalette(saved); }

    QPalette saved;
};

} // namespace Contrast
