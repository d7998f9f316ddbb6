#include "singlerecordform.h"

#include "jet/jet.h"
#include "records/textbinding.h"
#include "shell/context.h"
#include "shell/failurereason.h"
#include "win/accessible.h"
#include "win/controls.h"
#include "win/msgbox.h"
#include "win/settings.h"
#include "win/system.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>

SingleRecordForm::SingleRecordForm(ModuleContext& context, const QString& name, const QString& caption, double widthTw,
                                   double heightTw, Params params, Style style)
    : ChildWindow(context, name, caption, widthTw, heightTw, style), m_params(std::move(params))
{
}

SingleRecordForm::~SingleRecordForm() = default;

QString SingleRecordForm::rowSql() const
{
    return m_params.rowQuery + QString::number(context().numpaciente);
}

void SingleRecordForm::setBindings(std::vector<ColumnBinding> bindings, QStringList loadOrder)
{
    m_bindings = std::move(bindings);
    m_loadOrder = std::move(loadOrder);
}

bool SingleRecordForm::rowPresent() const
{
    return m_recordset && m_recordset->recordCount() >= 1 && m_recordset->absolutePosition() >= 0;
}

void SingleRecordForm::load()
{
    // The member's inputs are all made by now.
    win::nameInputs(client());
    if (style().disableTreeOnLoad)
        disableTree();
    std::optional<QString> failure = failureOf([this] { openRow(); });
    if (failure) {
        m_recordset.reset();
        m_database.reset();
    }
    if (style().centreOnLoad)
        centre();
    if (!failure) {
        keepLoadedRow();
        failure = failureOf([this] { copyRow(); });
    }
    if (failure) {
        m_loadFailure = *failure;
        reportFailure(QStringLiteral("No se pudo leer el registro del paciente"), m_loadFailure);
    }
    ownLoadSteps();
}

void SingleRecordForm::openRow()
{
    m_database = jet::Database::open(win::nativePath(context().rutabase), settings::databasePassword());
    m_recordset = m_database->openRecordset(rowSql());
    if (m_params.shownRow == ShownRow::Last && m_recordset->recordCount() >= 1)
        m_recordset->moveLast();
}

void SingleRecordForm::copyRow()
{
    const bool guarded = m_params.rowTest == RowTest::None;
    if (!guarded && !rowPresent())
        return;
    // A column that cannot be read stops the reading, unless every read is tried by itself.
    auto readColumn = [&](const ColumnBinding& b) {
        auto read = [&] {
            QVariant stored = m_recordset->value(b.column);
            if (!stored.isValid() || stored.isNull()) {
                if (!b.nullValue)
                    return;
                stored = *b.nullValue;
            }
            b.show(stored);
        };
        if (guarded)
            attempt(read);
        else
            read();
    };
    if (m_loadOrder.isEmpty()) {
        for (const ColumnBinding& b : m_bindings)
            readColumn(b);
        return;
    }
    for (const QString& column : m_loadOrder) {
        for (const ColumnBinding& b : m_bindings)
            if (b.column == column)
                readColumn(b);
    }
}

void SingleRecordForm::saveRow()
{
    const QString check = saveCheck();
    if (!check.isEmpty()) {
        context().respuesta = QString::number(win::MsgBox(check, win::vbOKOnly));
        return;
    }
    const QString failure = QStringLiteral("No se pudo guardar el registro");
    if (!m_loadFailure.isEmpty()) {
        reportFailure(failure, m_loadFailure);
        return;
    }
    // A refused save drops the pending row; the stored row stays as it was and the window keeps
    // the user's input.
    if (!tryDatabase(failure, [this] {
            writeRow();
            ownSaveSteps();
        }))
        return;
    unloadAndShowTree();
}

void SingleRecordForm::keepLoadedRow()
{
    m_loadedRow.clear();
    if (!m_recordset || m_recordset->recordCount() < 1 || m_recordset->absolutePosition() < 0)
        return;
    const bool read = attempt([this] {
        for (int i = 0; i < m_recordset->fieldCount(); ++i)
            m_loadedRow.push_back(m_recordset->value(i));
    });
    if (!read)
        m_loadedRow.clear();
}

// During an edit: the row as the file holds it now against the row read at load, in the columns
// this save writes.
bool SingleRecordForm::changedSinceLoad(const std::vector<std::pair<QString, QVariant>>& written) const
{
    for (const auto& [column, value] : written) {
        const int i = m_recordset->fieldIndex(column);
        if (i < 0)
            continue;  // setValue says why
        const QVariant before = i < int(m_loadedRow.size()) ? m_loadedRow[size_t(i)] : QVariant();
        const QVariant now = m_recordset->value(i);
        if (before.isValid() != now.isValid() || (now.isValid() && before != now))
            return true;
    }
    return false;
}

// One transaction, so that nobody writes the patient's row between the checks and the write: an
// edit is refused when another user changed the row since this window read it, an add when
// another user added a row for the patient meanwhile.
void SingleRecordForm::writeRow()
{
    std::vector<std::pair<QString, QVariant>> written;
    for (const ColumnBinding& b : m_bindings) {
        if (!b.writes())
            continue;
        if (const std::optional<QVariant> v = b.value())
            written.emplace_back(b.column, *v);
    }
    const jet::Error conflict(jet::ErrorKind::WriteConflict,
                              QStringLiteral("Otro usuario modificó el registro del paciente"));
    jet::Transaction transaction(*m_database);
    const bool adding = m_params.addRule == AddRule::AddWhenNoRow && !rowPresent();
    if (adding && m_database->openRecordset(rowSql())->recordCount() != m_recordset->recordCount())
        throw conflict;
    jet::PendingEdit row(*m_recordset, adding ? jet::PendingEdit::AddNew : jet::PendingEdit::Edit);
    if (adding)
        m_recordset->setValue(QStringLiteral("ID"), static_cast<int>(context().numpaciente));
    else if (m_loadedRow.empty() || changedSinceLoad(written))
        throw conflict;
    for (const auto& [column, value] : written)
        m_recordset->setValue(column, value);
    row.update();
    transaction.commit();
}
