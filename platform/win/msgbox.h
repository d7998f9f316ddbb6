// Message boxes through one seam: production shows a real Qt box, tests script the answers and
// read back every box shown.
#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

class QAbstractButton;
class QMessageBox;

namespace win {

// Style bits and answer codes as the windows write them.
inline constexpr int vbOKOnly = 0;
inline constexpr int vbYesNo = 4;
inline constexpr int vbCritical = 16;
inline constexpr int vbQuestion = 32;
inline constexpr int vbExclamation = 48;
inline constexpr int vbInformation = 64;
inline constexpr int vbOK = 1;
inline constexpr int vbYes = 6;
inline constexpr int vbNo = 7;

struct MessageBoxRecord {
    QString text;
    int style = 0;
    QString title;  // empty: no title of its own (the application's title shows)
};

class MessageBoxSeam {
public:
    virtual ~MessageBoxSeam() = default;
    virtual int show(const MessageBoxRecord& box) = 0;
};

// Makes mb the box the real seam shows for a record: text, title, icon and buttons. Returns the
// "Sí" button of a Yes/No box (the answer is Yes when it was clicked), nullptr for an OK box.
QAbstractButton* buildMessageBox(QMessageBox& mb, const MessageBoxRecord& box);

// Shows a box and returns the answer code (1 OK, 6 Yes, 7 No).
int MsgBox(const QString& text, int style = vbOKOnly, const QString& title = {});

// Replaces the seam (nullptr restores the real boxes); returns the previous one.
MessageBoxSeam* setMessageBoxSeam(MessageBoxSeam* seam);

// The test double: answers from a queue, records every box. With the queue empty it answers OK
// for an OK box and No for a Yes/No box, and counts the box as unexpected.
class ScriptedMessageBoxes : public MessageBoxSeam {
public:
    ScriptedMessageBoxes();
    ~ScriptedMessageBoxes() override;
    void queue(int answer) { m_answers.push_back(answer); }
    int show(const MessageBoxRecord& box) override;

    const std::vector<MessageBoxRecord>& shown() const { return m_shown; }
    QStringList texts() const;
    int unexpected() const { return m_unexpected; }
    void clear()
    {
        m_shown.clear();
        m_answers.clear();
        m_unexpected = 0;
    }

private:
    std::deque<int> m_answers;
    std::vector<MessageBoxRecord> m_shown;
    int m_unexpected = 0;
    MessageBoxSeam* m_previous = nullptr;
};

}  // namespace win
