// The measurement entry: one week and one value added to the growth chart it was opened for, and
// a count of the weeks since the fecundation date to help pick the week.
#pragma once

#include "shell/childwindow.h"

#include <QDate>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
namespace win {
class ComboBox;
}

class FrmAgregMed : public ChildWindow {
    Q_OBJECT
public:
    static constexpr char kName[] = "FrmAgregMed";

    explicit FrmAgregMed(ModuleContext& context);

    void load() override;

    // The weeks offered for a chart: from first to last, single weeks ("20") or pairs ("13-14").
    static QStringList weeksOffered(int first, int last, int pairs);
    // Calendar weeks from one date to another, weeks beginning on Sunday: the Sundays after `from`
    // up to and including `to`; negative, counted the same way, when `from` lies after `to`.
    static int weeksBetween(const QDate& from, const QDate& to);

    // The table of the chart the window was opened for.
    const QString& chartTable() const { return m_chartTable; }

    QLabel* Label2() const { return m_label2; }

private:
    void countWeeks();
    void accept();
    void addRow();

    QString m_chartTable;
    QDateEdit* m_picker;
    QLineEdit* m_weeks;
    win::ComboBox* m_combo;
    QLabel* m_label2;
    QLineEdit* m_value;
    QPushButton* m_accept;
    QPushButton* m_cancel;
    QPushButton* m_count;
};
