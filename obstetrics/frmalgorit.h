// The diagnostic-algorithm viewer: picking a title opens its picture or page from the folder
// "Algoritmos" beside the module with the desktop's program.
#pragma once

#include "shell/childwindow.h"

namespace win {
class ComboBox;
}

class FrmAlgorit : public ChildWindow {
    Q_OBJECT
public:
    static constexpr char kName[] = "frmAlgorit";

    explicit FrmAlgorit(ModuleContext& context);

    // The path opened for a list text: the folder "Algoritmos" beside the module plus the entry's
    // file, or the folder itself for a text that names no entry.
    static QString algorithmPath(const QString& moduleFolder, const QString& text);

private:
    void openChosen();

    win::ComboBox* m_combo;
};
