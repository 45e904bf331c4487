#pragma once

#include <QColor>
#include <QLine>
#include <QObject>
#include <QVector>

class QWidget;

// What has been drawn on a window's own surface: lines in the window's client
// coordinates (twips). It stays there through every repaint until cleared.
class WindowDrawing : public QObject
{
    Q_OBJECT

public:
    struct Line
    {
        QLine twips;
        QColor color;
    };

    // The window's drawing, made on first use.
    [[nodiscard]] static WindowDrawing *of(QWidget *window);

    void addLine(const QLine &twips, const QColor &color);
    void clear();
    [[nodiscard]] const QVector<Line> &lines() const { return m_lines; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit WindowDrawing(QWidget *window);

    QWidget *m_window;
    QVector<Line> m_lines;
};
