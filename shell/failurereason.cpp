/*
 * Turns a failed database step into one Spanish sentence for the user. failureOf runs the step and
 * catches any std::exception. failureReason(std::exception) passes engine errors to
 * failureReason(jet::Error) and gives every other exception one fixed sentence. The jet::Error
 * overload picks a sentence by the error's kind, naming the field when there is one.
 * conversionReason picks by the field's type, and ioReason picks by the SQLite result code.
 */
#include "failurereason.h"

#include "jet/jet.h"

namespace {

// SQLite's primary result codes that the engine reports as Io.
constexpr int kReadOnly = 8;
constexpr int kIoError = 10;
constexpr int kDiskFull = 13;
constexpr int kCannotOpen = 14;

QString conversionReason(const jet::Error& e)
{
    // With no field type known, the field cannot be named either, so a general sentence is used.
    if (!e.fieldType())
        return QStringLiteral("Un valor no tiene la forma que admite su campo.");
    const QString field = e.field();
    // Text and Memo break out of the switch to the last sentence, as does any type value not
    // listed here.
    switch (*e.fieldType()) {
    case jet::FieldType::Date: return QStringLiteral("El valor del campo %1 no es una fecha válida.").arg(field);
    case jet::FieldType::Boolean: return QStringLiteral("El valor del campo %1 no es un valor de sí o no.").arg(field);
    // All six numeric types share one sentence, because each of them can be out of format or out
    // of range.
    case jet::FieldType::Byte:
    case jet::FieldType::Integer:
    case jet::FieldType::Long:
    case jet::FieldType::Currency:
    case jet::FieldType::Single:
    case jet::FieldType::Double:
        return QStringLiteral("El valor del campo %1 no es un número o está fuera de los límites que admite.")
            .arg(field);
    case jet::FieldType::Text:
    case jet::FieldType::Memo: break;
    }
    return QStringLiteral("El valor del campo %1 no se puede guardar como texto.").arg(field);
}

QString ioReason(int sqliteCode)
{
    // Only these four codes get their own sentence; any other code gets the general one.
    switch (sqliteCode) {
    case kDiskFull: return QStringLiteral("No queda espacio en el disco para guardar los datos.");
    case kReadOnly: return QStringLiteral("La base de datos es de sólo lectura: no se puede escribir en ella.");
    case kCannotOpen: return QStringLiteral("No se pudo abrir el archivo de la base de datos.");
    case kIoError: return QStringLiteral("No se pudo leer o escribir el archivo de la base de datos.");
    default: return QStringLiteral("La base de datos no pudo completar la operación.");
    }
}

}  // namespace

QString failureReason(const jet::Error& e)
{
    using jet::ErrorKind;
    switch (e.kind()) {
    case ErrorKind::TooLong:
        // With no field name, the sentence leaves out both name and size. With field "Nombre" and
        // fieldSize 50, the second sentence reads "…campo Nombre es demasiado largo: admite 50
        // caracteres como máximo."
        if (e.field().isEmpty())
            return QStringLiteral("Un texto es más largo de lo que admite su campo.");
        return QStringLiteral("El texto del campo %1 es demasiado largo: admite %2 caracteres como máximo.")
            .arg(e.field())
            .arg(e.fieldSize());
    case ErrorKind::Conversion: return conversionReason(e);
    case ErrorKind::ZeroLength:
        if (e.field().isEmpty())
            return QStringLiteral("Un campo no admite un texto vacío.");
        return QStringLiteral("El campo %1 no admite un texto vacío.").arg(e.field());
    case ErrorKind::Required:
        if (e.field().isEmpty())
            return QStringLiteral("Falta un valor que es obligatorio.");
        return QStringLiteral("El campo %1 requiere un valor.").arg(e.field());
    case ErrorKind::Locked:
        return QStringLiteral("La base de datos está en uso por otro usuario o proceso. "
                              "Inténtelo de nuevo en unos momentos.");
    case ErrorKind::FileNotFound: return QStringLiteral("No se encontró el archivo de la base de datos.");
    case ErrorKind::NotADatabase:
        return QStringLiteral("El archivo de la base de datos está dañado o no es una base de datos válida.");
    // A changed salt or first page reads as a wrong key: both causes are named.
    case ErrorKind::WrongPassword: return QStringLiteral("La contraseña no es válida o el archivo está dañado");
    case ErrorKind::WriteConflict: return QStringLiteral("otro usuario modificó el registro");
    case ErrorKind::Io: return ioReason(e.sqliteCode());
    case ErrorKind::NoCurrentRow:
        return QStringLiteral("El registro no está disponible: no hay ninguno elegido o otro usuario lo eliminó.");
    case ErrorKind::NoSuchTable: return QStringLiteral("Falta en la base de datos una tabla que usa esta ventana.");
    case ErrorKind::NoSuchField: return QStringLiteral("Falta en la base de datos un campo que usa esta ventana.");
    case ErrorKind::AlreadyExists: return QStringLiteral("Ya existe una tabla o un campo con ese nombre.");
    case ErrorKind::PropertyRefused: return QStringLiteral("El campo no admite esa propiedad.");
    case ErrorKind::UnsupportedSql: return QStringLiteral("La consulta no es de las que usa el módulo.");
    case ErrorKind::InvalidState: return QStringLiteral("La operación no es posible en este momento.");
    case ErrorKind::InvalidName: return QStringLiteral("El nombre de una tabla o de un campo no es válido.");
    }
    // Reached only when the kind holds a value that none of the cases above matches.
    return QStringLiteral("La base de datos no pudo completar la operación.");
}

QString failureReason(const std::exception& e)
{
    // Only an engine error gets a sentence by its kind.
    if (const auto* error = dynamic_cast<const jet::Error*>(&e))
        return failureReason(*error);
    return QStringLiteral("Ocurrió un error inesperado.");
}

std::optional<QString> failureOf(const std::function<void()>& action)
{
    // Only exceptions derived from std::exception are caught; anything else thrown passes on to
    // the caller.
    try {
        action();
    } catch (const std::exception& e) {
        return failureReason(e);
    }
    // No value means the action finished without throwing, which attempt() turns into true.
    return std::nullopt;
}
