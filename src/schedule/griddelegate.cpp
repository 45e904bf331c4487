/*
 * Turns cell values into text, colours and editors, and passes finished edits to the grid rather
 * than to the model it is given. An edit runs through createEditor, setEditorData and
 * setModelData; the last two recognise a flag cell by its editor being a combo box, so a new kind
 * of editor has to be handled in all three.
 */
#include "schedule/griddelegate.h"

#include "schedule/datagrid.h"
#include "platform/datetime/datetext.h"
#include "platform/widgets3d/vbcolor.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>

namespace {
constexpr int MaxCellText = 255;
}

GridDelegate::GridDelegate(DataGrid *grid)
    : QStyledItemDelegate(grid)
    , m_grid(grid)
{}

QString GridDelegate::displayText(const QVariant &value, const QLocale &locale) const
{
    // Other types keep Qt's locale-aware formatting, which CellText's plain toString would lose.
    if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::Bool)
        return CellText(value, locale);
    return QStyledItemDelegate::displayText(value, locale);
}

QString GridDelegate::CellText(const QVariant &value, const QLocale &locale)
{
    if (value.typeId() == QMetaType::QDate)
        return DateText::shortDate(value.toDate(), locale);
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? tr("Yes") : tr("No");
    // A value without a type, such as an empty QVariant, becomes an empty text here.
    return value.toString();
}

void GridDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // The base class has filled in the option by now, so the changes below are not overwritten;
    // cells in other states keep that look.
    if (!m_grid->isStyledState(m_grid->cellState(index)))
        return;
    const QColor fore = VbColor::toColor(m_grid->styleForeColor(), option->palette);
    const QColor back = VbColor::toColor(m_grid->styleBackColor(), option->palette);
    // The style colours replace the selection look rather than sit under it.
    option->state &= ~QStyle::State_Selected;
    option->backgroundBrush = back;
    option->palette.setColor(QPalette::Text, fore);
    option->palette.setColor(QPalette::HighlightedText, fore);
    option->palette.setColor(QPalette::Highlight, back);
}

void GridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyledItemDelegate::paint(painter, option, index);
}

QWidget *GridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    if (index.data(DataGrid::KindRole).toInt() == DataGrid::FlagKind) {
        auto *box = new QComboBox(parent);
        box->addItems({tr("Yes"), tr("No")});
        return box;
    }
    auto *field = new QLineEdit(parent);
    field->setMaxLength(MaxCellText);
    field->setFrame(false);
    return field;
}

void GridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QVariant value = index.data(Qt::EditRole);
    if (auto *box = qobject_cast<QComboBox *>(editor)) {
        // Index 0 is Yes and 1 is No, in the order createEditor adds them. A null value counts as
        // false and selects No.
        box->setCurrentIndex(value.toBool() ? 0 : 1);
        return;
    }
    auto *field = static_cast<QLineEdit *>(editor);
    if (value.typeId() == QMetaType::QDate)
        field->setText(DateText::shortDate(value.toDate()));
    else
        field->setText(value.toString());
}

void GridDelegate::setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const
{
    if (auto *box = qobject_cast<QComboBox *>(editor)) {
        m_grid->storeEdit(index, box->currentText(), box->currentIndex() == 0);
        return;
    }
    const QString text = static_cast<QLineEdit *>(editor)->text();
    // Text and date cells share the line edit, so only the kind tells them apart.
    if (index.data(DataGrid::KindRole).toInt() == DataGrid::DateKind) {
        const auto date = DateText::parse(text);
        // When no date can be read, the grid gets an empty QVariant beside the typed text, so it
        // still sees what was entered.
        m_grid->storeEdit(index, text, date ? QVariant(*date) : QVariant());
        return;
    }
    m_grid->storeEdit(index, text, text);
}
