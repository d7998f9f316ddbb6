/*
 * Checks that failureReason turns each jet::Error kind into a fixed Spanish sentence, and any
 * other exception into one generic sentence. The same sentence must come back whether the error is
 * passed as itself or as a std::exception. A real recordset is then pushed into refusing values,
 * so the sentence can be seen naming the field. Last, failureOf and attempt run an action and
 * report its failure through the same sentences.
 */
#include "shell/failurereason.h"

#include "jet/jet.h"

#include "printers.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <new>

namespace {

// Every kind of refusal gives our sentence; the engine's text (here the English text SQLite gives)
// and the password never show.
TEST(FailureReason, EveryKindOfRefusalHasItsSpanishSentence)
{
    // Every error below gets this text as its message, and the same text is the database password
    // in the next test, so a reason that echoed the message would not equal its expected sentence.
    const QString english = QStringLiteral("CHECK constraint failed: Torv473K6");
    struct Case {
        jet::ErrorKind kind;
        int sqliteCode;
        const char* reason;
    };
    using K = jet::ErrorKind;
    // Io has five rows because its sentence is picked by the third constructor argument; for the
    // other kinds the expected sentence follows the kind, whatever code is paired with it.
    const Case cases[] = {
        {K::FileNotFound, 0, "No se encontró el archivo de la base de datos."},
        {K::NotADatabase, 26, "El archivo de la base de datos está dañado o no es una base de datos válida."},
        {K::WrongPassword, 0, "La contraseña no es válida o el archivo está dañado"},
        {K::Locked, 5, "La base de datos está en uso por otro usuario o proceso. Inténtelo de nuevo en unos momentos."},
        {K::NoSuchTable, 0, "Falta en la base de datos una tabla que usa esta ventana."},
        {K::NoSuchField, 0, "Falta en la base de datos un campo que usa esta ventana."},
        {K::AlreadyExists, 0, "Ya existe una tabla o un campo con ese nombre."},
        {K::Conversion, 0, "Un valor no tiene la forma que admite su campo."},
        {K::TooLong, 0, "Un texto es más largo de lo que admite su campo."},
        {K::ZeroLength, 0, "Un campo no admite un texto vacío."},
        {K::Required, 0, "Falta un valor que es obligatorio."},
        {K::PropertyRefused, 0, "El campo no admite esa propiedad."},
        {K::UnsupportedSql, 0, "La consulta no es de las que usa el módulo."},
        {K::NoCurrentRow, 0, "El registro no está disponible: no hay ninguno elegido o otro usuario lo eliminó."},
        {K::InvalidState, 0, "La operación no es posible en este momento."},
        {K::Io, 13, "No queda espacio en el disco para guardar los datos."},
        {K::Io, 8, "La base de datos es de sólo lectura: no se puede escribir en ella."},
        {K::Io, 14, "No se pudo abrir el archivo de la base de datos."},
        {K::Io, 10, "No se pudo leer o escribir el archivo de la base de datos."},
        {K::Io, 19, "La base de datos no pudo completar la operación."},
        {K::InvalidName, 0, "El nombre de una tabla o de un campo no es válido."},
        {K::WriteConflict, 0, "otro usuario modificó el registro"},
    };
    // One flag per kind from 0 up to WriteConflict's value, so the check below relies on
    // WriteConflict being the highest kind.
    std::vector<bool> covered(int(K::WriteConflict) + 1, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        const jet::Error error(c.kind, english, c.sqliteCode);
        EXPECT_EQ(failureReason(error), QString::fromUtf8(c.reason));
        // The static_cast hands over the same object through its base, so failureReason must still
        // recognise a jet::Error it only sees as a std::exception.
        EXPECT_EQ(failureReason(static_cast<const std::exception&>(error)), QString::fromUtf8(c.reason));
        covered[int(c.kind)] = true;
    }
    // Fails for any kind that no row exercised, so each new kind up to WriteConflict needs its own
    // row above.
    for (size_t kind = 0; kind < covered.size(); ++kind)
        EXPECT_TRUE(covered[kind]) << "no case for kind " << kind;

    // Not the engine's: no text of its own shows either.
    EXPECT_EQ(failureReason(std::bad_alloc()), "Ocurrió un error inesperado.");
}

// The refusals of a real recordset name the field and say what is wrong with the value.
TEST(FailureReason, ARefusedValueNamesItsField)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("clinica.mdb");
    // The file is created and then reopened with the same password; the table is appended before
    // any recordset is opened on it.
    jet::Database::create(path, "Torv473K6");
    auto db = jet::Database::open(path, "Torv473K6");
    jet::TableDef t("Prueba");
    t.appendField(jet::Field("Fecha", jet::FieldType::Date));
    t.appendField(jet::Field("Semana", jet::FieldType::Integer));
    t.appendField(jet::Field("Lactancia", jet::FieldType::Boolean));
    // Otro admits at most 5 characters, so the 7-character "seis ch" below is too long for it.
    t.appendField(jet::Field("Otro", jet::FieldType::Text, 5));
    jet::Field requerido("Requerido", jet::FieldType::Text, 10);
    requerido.setRequired(true);
    t.appendField(requerido);
    db->appendTable(t);
    auto rs = db->openRecordset("Prueba");

    struct Case {
        const char* field;
        QVariant value;
        const char* reason;
    };
    // Each row gives one field, one value it must refuse at setValue, and the sentence that must
    // name that field.
    const Case cases[] = {
        {"Fecha", "31,02,2024", "El valor del campo Fecha no es una fecha válida."},
        {"Semana", "doce", "El valor del campo Semana no es un número o está fuera de los límites que admite."},
        {"Semana", 40000, "El valor del campo Semana no es un número o está fuera de los límites que admite."},
        {"Lactancia", "quizá", "El valor del campo Lactancia no es un valor de sí o no."},
        {"Otro", "seis ch", "El texto del campo Otro es demasiado largo: admite 5 caracteres como máximo."},
        {"Otro", "", "El campo Otro no admite un texto vacío."},
        {"Requerido", QVariant(), "El campo Requerido requiere un valor."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // Each case starts its own pending row and cancelUpdate discards it afterwards, so one
        // case's values never carry into the next.
        rs->addNew();
        try {
            rs->setValue(c.field, c.value);
            // FAIL returns from the test, so a value that is accepted ends the whole test here.
            FAIL() << "accepted";
        } catch (const jet::Error& e) {
            // The error names the refused field by itself, separate from the sentence built from
            // it.
            EXPECT_EQ(e.field(), c.field);
            EXPECT_EQ(failureReason(e), QString::fromUtf8(c.reason));
        }
        rs->cancelUpdate();
    }
    // A required field left without a value, at the update.
    rs->addNew();
    // Only Otro gets a value, and one it accepts, so the refusal at update can only come from
    // Requerido, which is never set.
    rs->setValue("Otro", "abc");
    try {
        rs->update();
        FAIL() << "accepted";
    } catch (const jet::Error& e) {
        EXPECT_EQ(failureReason(e), "El campo Requerido requiere un valor.");
    }
}

// The reason of a failing action is our sentence for its kind; the engine's own text never shows,
// and an action that runs through has none.
TEST(FailureReason, AnActionsFailureIsReportedByItsKind)
{
    // failureOf gives nullopt when the action returns normally; otherwise it gives the reason of
    // what the action threw.
    EXPECT_EQ(failureOf([] {}), std::nullopt);
    EXPECT_EQ(failureOf([] {
                  // The message carries a file name and the engine's own words; only the kind and
                  // the code pick the sentence.
                  throw jet::Error(jet::ErrorKind::Io, "Error de la base de datos (x.mdb): disk I/O error", 10);
              }),
              "No se pudo leer o escribir el archivo de la base de datos.");
    // A std::runtime_error is not the engine's, so its message is dropped and the generic sentence
    // is given instead.
    EXPECT_EQ(failureOf([] { throw std::runtime_error("disk I/O error"); }), "Ocurrió un error inesperado.");
    EXPECT_TRUE(attempt([] {}));
    // attempt is true when the action runs through and false when it throws.
    EXPECT_FALSE(attempt([] { throw jet::Error(jet::ErrorKind::Locked, "database is locked", 5); }));
}

}  // namespace
