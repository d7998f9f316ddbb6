/*
 * Shows message boxes through a replaceable seam: MsgBox hands each request to the installed seam,
 * or to a QMessageBox-backed one when none is installed. The Qt seam builds the box with Spanish
 * button texts and maps the clicked button back to vbYes, vbNo or vbOK. ScriptedMessageBoxes
 * installs itself while it lives, records each box and answers from a queue; nested instances
 * restore each other only when destroyed in reverse order.
 */
#include "msgbox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

namespace win {

namespace {

class QtMessageBoxes : public MessageBoxSeam {
public:
    int show(const MessageBoxRecord& box) override
    {
        QMessageBox mb;
        const QAbstractButton* yes = buildMessageBox(mb, box);
        mb.exec();
        // Only a yes/no box returns a button; closing it by any means other than Yes counts as No.
        if (yes)
            return mb.clickedButton() == yes ? vbYes : vbNo;
        return vbOK;
    }
};

MessageBoxSeam*& currentSeam()
{
    // The one installed seam; null means MsgBox uses the Qt one.
    static MessageBoxSeam* seam = nullptr;
    return seam;
}

}  // namespace

QAbstractButton* buildMessageBox(QMessageBox& mb, const MessageBoxRecord& box)
{
    mb.setText(box.text);
    mb.setWindowTitle(box.title.isEmpty() ? QCoreApplication::applicationName() : box.title);
    // The style's icon bits pick the icon; a value matching none of the cases shows no icon.
    switch (box.style & 0x70) {
    case vbCritical: mb.setIcon(QMessageBox::Critical); break;
    case vbQuestion: mb.setIcon(QMessageBox::Question); break;
    case vbExclamation: mb.setIcon(QMessageBox::Warning); break;
    case vbInformation: mb.setIcon(QMessageBox::Information); break;
    default: break;
    }
    if ((box.style & 0x7) == vbYesNo) {
        QAbstractButton* yes = mb.addButton(QStringLiteral("Sí"), QMessageBox::YesRole);
        mb.addButton(QStringLiteral("No"), QMessageBox::NoRole);
        return yes;
    }
    // Every style other than yes/no gets a single accept button.
    mb.addButton(QStringLiteral("Aceptar"), QMessageBox::AcceptRole);
    return nullptr;
}

int MsgBox(const QString& text, int style, const QString& title)
{
    static QtMessageBoxes real;
    MessageBoxSeam* seam = currentSeam() ? currentSeam() : &real;
    return seam->show(MessageBoxRecord{text, style, title});
}

MessageBoxSeam* setMessageBoxSeam(MessageBoxSeam* seam)
{
    MessageBoxSeam* previous = currentSeam();
    currentSeam() = seam;
    return previous;
}

// The seam in place before construction is kept so the destructor can put it back.
ScriptedMessageBoxes::ScriptedMessageBoxes() : m_previous(setMessageBoxSeam(this))
{
}

ScriptedMessageBoxes::~ScriptedMessageBoxes()
{
    setMessageBoxSeam(m_previous);
}

int ScriptedMessageBoxes::show(const MessageBoxRecord& box)
{
    m_shown.push_back(box);
    // Answers are used in the order they were queued.
    if (!m_answers.empty()) {
        const int answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
    // A box shown with no answer left is counted and answered No for yes/no, OK otherwise.
    ++m_unexpected;
    return (box.style & 0x7) == vbYesNo ? vbNo : vbOK;
}

QStringList ScriptedMessageBoxes::texts() const
{
    QStringList list;
    for (const auto& box : m_shown)
        list << box.text;
    return list;
}

}  // namespace win
