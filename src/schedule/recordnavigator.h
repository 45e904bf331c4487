#pragma once

#include <QWidget>

#include <array>

class QAbstractButton;
class SSPanel;

// The data control of the schedule: first / previous / next / last buttons
// around a caption that names the current holiday. It moves nothing itself;
// the window moves the record set when a button asks.
class RecordNavigator : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)

public:
    enum Move { First = 0, Previous = 1, Next = 2, Last = 3 };

    explicit RecordNavigator(QWidget *parent = nullptr);

    [[nodiscard]] QString caption() const;
    void setCaption(const QString &caption);
    [[nodiscard]] QAbstractButton *button(Move move) const { return m_buttons[move]; }

    [[nodiscard]] QSize sizeHint() const override;

signals:
    void moveRequested(RecordNavigator::Move move);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    std::array<QAbstractButton *, 4> m_buttons{};
    SSPanel *m_caption = nullptr;
};
