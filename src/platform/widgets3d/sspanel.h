#pragma once

#include <QWidget>

// A panel with bevels and a caption in one of the 3-D text styles.
class SSPanel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)

public:
    enum Bevel { None = 0, Inset = 1, Raised = 2 };
    // The caption holds at most this many characters; longer text is cut.
    static constexpr int CaptionCapacity = 255;

    explicit SSPanel(QWidget *parent = nullptr);

    [[nodiscard]] QString caption() const { return m_caption; }
    void setCaption(const QString &caption);

    [[nodiscard]] int font3D() const { return m_font3D; }
    void setFont3D(int style);

    // 0-8: left, right, centre (in steps of three) times top, middle, bottom.
    [[nodiscard]] int alignment() const { return m_alignment; }
    void setAlignment(int alignment);

    [[nodiscard]] Bevel bevelOuter() const { return m_bevelOuter; }
    void setBevelOuter(Bevel bevel);
    void setBevelInner(Bevel bevel);
    void setBevelWidth(int pixels);
    // Blank pixels between the left and right edges and the caption (2 by default).
    void setTextMargin(int pixels);

    // A back colour brings a text colour that reads on it, unless one was set.
    void setBackColor(const QColor &color);
    void setForeColor(const QColor &color);

    [[nodiscard]] static int qtAlignment(int alignment);

    // What a screen reader takes the panel for (a QAccessible::Role): a group of
    // the controls inside it, or a text it shows. Unset, it is a plain pane.
    void setAccessibleRole(int role);
    [[nodiscard]] int accessibleRole() const { return m_accessibleRole; }

signals:
    void pressed(Qt::MouseButton button);
    void released(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_caption;
    int m_font3D = 0;
    int m_alignment = 7;
    Bevel m_bevelOuter = Raised;
    Bevel m_bevelInner = None;
    int m_bevelWidth = 1;
    int m_textMargin = 2;
    int m_accessibleRole = 0;
    bool m_foreColorSet = false;
};
