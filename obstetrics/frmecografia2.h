// The second ultrasound window: the patient's second-trimester fetal ultrasounds, one dated row of
// Ecografia2 each, with the biometry and the findings on eight pages of a tab control, all stored
// as typed or chosen. Four boxes repeat the biometry on the pages where it is used; they show the
// row's measures but are never stored.
#pragma once

#include "records/listdetailform.h"

#include <QStringList>
#include <QWidget>

#include <array>
#include <vector>

class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QTabBar;
namespace win {
class ComboBox;
}

// A tab control whose tabs stand in fixed rows above one page area, each row a tab bar of its own.
// One tab of all the rows is the current one: the other rows show none chosen. Each page is a
// widget over the page area; pageTopTw() is where it begins within the control.
class TabControl : public QWidget {
    Q_OBJECT
public:
    TabControl(const QStringList& captions, int tabsPerRow, double rowHeightTw, QWidget* parent);

    int count() const { return int(m_captions.size()); }
    int tab() const { return m_tab; }
    void setTab(int index);
    QString caption(int index) const { return m_captions.at(index); }
    QWidget* page(int index) const { return m_pages.at(index); }
    // A tab's place within the control.
    QRect tabRect(int index) const;
    double pageTopTw() const;

    int rows() const { return int(m_bars.size()); }
    QTabBar* row(int index) const;
    // The row of a tab, and its index in that row's bar.
    int rowOf(int index) const { return index / m_perRow; }
    int indexInRow(int index) const { return index % m_perRow; }

signals:
    void tabChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Row;

    int rowHeight() const;
    void layOut();
    void showTabOf(int row, int indexInRow);
    void step(int by);
    // The tab `by` places on, round from the last to the first.
    void cycle(int by);
    void focusChosenRow();

    QStringList m_captions;
    std::vector<QWidget*> m_pages;
    std::vector<Row*> m_bars;
    int m_perRow;
    double m_rowHeightTw;
    int m_tab = 0;
    bool m_syncing = false;
};

class FrmEcografia2 : public ListDetailForm {
    Q_OBJECT
public:
    static constexpr char kName[] = "FrmEcografia2";

    static constexpr int kBoxes = 41;  // 0..36 stored, 37..40 the biometry copies
    static constexpr int kStored = 37;

    explicit FrmEcografia2(ModuleContext& context);

protected:
    void setDetailShown(bool shown) override;
    // "Agregar" empties every input, with or without rows.
    void prepareNewEntry(bool noRows) override;

private:
    // Box 36 is the multi-line QPlainTextEdit, the others are QLineEdits.
    std::array<QWidget*, kBoxes> m_txt{};
    win::ComboBox* m_sexo = nullptr;
    TabControl* m_tabs = nullptr;
};
