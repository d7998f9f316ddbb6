#include "frmalgorit.h"

#include "win/accessible.h"
#include "win/controls.h"
#include "win/layout.h"
#include "win/shell.h"
#include "win/system.h"

#include <QCollator>
#include <QLabel>

#include <algorithm>

namespace {

struct Entry {
    const char* title;
    const char* file;
};

constexpr Entry kEntries[] = {
    {"Aborto", "Aborto.jpg"},
    {"Desprendimiento Prematuro de Placenta Normoinserta", "DPPN.jpg"},
    {"Diagnóstico Colposcópico", "DC.htm"},
    {"Embarazo Ectópico", "EE.jpg"},
    {"Etiopatogenia del Síndrome X Cardiaco", "ESXC.jpg"},
    {"Galactosemia", "Galactosemia.jpg"},
    {"Hemorragia Obstétrica", "HO.jpg"},
    {"Hemorragia Postparto", "HP.jpg"},
    {"Hepatitis A", "Hepatitis.jpg"},
    {"HIV Adultos", "hiv_a.jpg"},
    {"HIV niños", "hiv_n.jpg"},
    {"Metaplasia Escamosa Incipiente", "MEI.jpg"},
    {"Síndrome Premenstrual", "spm.jpg"},
};

}  // namespace

FrmAlgorit::FrmAlgorit(ModuleContext& context)
    : ChildWindow(context, QString::fromUtf8(kName), QStringLiteral("Algoritmo de Diagnóstico"), 4905, 3030,
                  ChildWindow::Style{.closeBox = true}),
      m_combo(win::make<win::ComboBox>(client(), QStringLiteral("Combo1"), {}, {360, 1080, 4215, 315}, true))
{
    win::make<QLabel>(client(), QStringLiteral("Label1"), QStringLiteral("Algoritmos"), {360, 720, 2295, 255});

    QStringList titles;
    for (const Entry& e : kEntries)
        titles << QString::fromUtf8(e.title);
    // A sorted list orders its entries by the language's collation, without regard to case.
    QCollator collation{QLocale(QLocale::Spanish)};
    collation.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(titles.begin(), titles.end(), collation);
    m_combo->setList(titles);
    m_combo->setText(QStringLiteral("Seleccione uno"));
    connect(m_combo, &win::ComboBox::Click, this, &FrmAlgorit::openChosen);
    win::nameInputs(client());
}

QString FrmAlgorit::algorithmPath(const QString& moduleFolder, const QString& text)
{
    QString path = moduleFolder;
    const bool root = path.endsWith(u'\\') || path.endsWith(u'/');
    path += root ? QStringLiteral("Algoritmos\\") : QStringLiteral("\\Algoritmos\\");
    for (const Entry& e : kEntries) {
        if (text == QString::fromUtf8(e.title)) {
            path += QString::fromUtf8(e.file);
            break;
        }
    }
    return path;
}

void FrmAlgorit::openChosen()
{
    // The desktop's answer is not looked at; the window stays open for further algorithms.
    win::ShellExecuteOpen(algorithmPath(win::moduleFolder(), m_combo->text()));
}
