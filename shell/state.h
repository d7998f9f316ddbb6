// The module's shared variables: they exist once for the process, start empty and are never saved.
#pragma once

#include <QString>

#include <array>
#include <cstdint>

struct marcaesq {
    std::int16_t Icono = 0;
    std::int16_t Alto = 0;
    std::int16_t Izq = 0;
    std::int16_t Imagen = 0;
};

namespace state {

inline QString rutabase;                     // full path of the clinical database
inline std::int16_t numpaciente = 0;         // the patient's identifier
inline QString respuesta;                    // answer of the last message box, as decimal text
inline QString dirsistema;                   // the system directory
inline QString ultimaact;                    // last updater start, "dd/MMM/yyyy hh:mm"
inline std::array<marcaesq, 13> esquema{};   // breast diagram of an examination not saved yet
inline QString tablagraf;                    // table of the growth chart chosen
inline std::int16_t semanaini = 0;
inline std::int16_t semanafin = 0;
inline std::int16_t semanadoble = 0;         // 1 when the chart offers its weeks in pairs
inline QString indiceres;                    // routine result being edited, "0".."16"

// Back to the start of the process (tests).
void reset();

}  // namespace state

// Cuts a text at its first NUL character (texts filled in by system calls).
QString StripTerminator(const QString& text);
