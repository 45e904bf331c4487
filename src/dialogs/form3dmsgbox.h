#pragma once

#include "dialogs/modaldialog.h"
#include <QFont>
#include <QMap>
#include <QPointer>
#include <QRect>

#include <array>

class PictureBox;
class QLabel;
class SSCommand;
class SSPanel;

// The 3-D message box. It reads its request from Message3DState when it is
// made, lays itself out from the text and writes the pressed button's result
// code into Message3DState.Result. Made afresh for every message.
class Form3DMsgBox : public ModalDialog
{
    Q_OBJECT

public:
    explicit Form3DMsgBox(QWidget *owner = nullptr);
    ~Form3DMsgBox() override;

    // Enters or leaves the hidden About display (F12, right click on the icon).
    void ToggleAbout();

    [[nodiscard]] bool aboutMode() const { return m_aboutMode; }
    [[nodiscard]] bool cancelCapable() const { return m_cancelCapable; }
    [[nodiscard]] int iconIndex() const { return m_icon; }
    [[nodiscard]] int buttonCount() const { return m_buttonCount; }
    // The smallest outer size the box may take, in twips.
    [[nodiscard]] QSize minimumFormSize() const { return QSize(m_minWidth, m_minHeight); }
    [[nodiscard]] SSCommand *button(int index) const;
    [[nodiscard]] QLabel *labelBox() const { return m_labelBox; }
    [[nodiscard]] SSPanel *panel3DBox() const { return m_panel3DBox; }
    [[nodiscard]] PictureBox *picture(int index) const { return m_pictures.value(index); }

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct AboutSaved
    {
        bool panelVisible = false;
        QString formCaption;
        QString labelCaption;
        int labelAlignment = 0;
        QFont labelFont;
        QString buttonCaption;
        QRect buttonRect;
        QFont buttonFont;
        int buttonFont3D = 0;
        QRect formRect;
        QRect labelRect;
        QPoint iconPos;
        QPointer<QWidget> focus;
    };

    void createControls();
    void Load();
    void ApplyMessageFonts();
    void ApplyButtonFonts();
    void ChooseIcon();
    void SetCaptionAndTitleWidth();
    void SizeButtonsToCaptions();
    void SizeMessageAndForm();
    void PlaceIcon();
    void CreateButtons();
    void LayoutButtons();
    void Apply3DText();
    void DrawFrames();
    void EnterAbout();
    void LeaveAbout();
    void onButtonClicked(int index);
    void onPicturePressed(int index, Qt::MouseButton button);
    bool handleKey(QKeyEvent *event);
    void setLabelAlignment(int alignment);
    void setLabelCaption(const QString &text);
    void setOuterSize(int width, int height);
    void applyMinimumSize();
    SSCommand *copyOfButton0(int index);

    QLabel *m_labelBox = nullptr;
    SSPanel *m_panel3DBox = nullptr;
    QMap<int, PictureBox *> m_pictures;
    std::array<SSCommand *, 3> m_buttons{};

    int m_minWidth = 0;
    int m_minHeight = 0;
    QSize m_buttonRoom; // twips
    std::array<int, 3> m_results{};
    bool m_cancelCapable = false;
    int m_icon = 0;
    int m_buttonCount = 1;
    int m_labelAlignment = 0;
    bool m_layoutBusy = false;
    bool m_inResize = false;
    bool m_aboutMode = false;
    AboutSaved m_saved;
};
