#include "state.h"

namespace state {

void reset()
{
    rutabase.clear();
    numpaciente = 0;
    respuesta.clear();
    dirsistema.clear();
    ultimaact.clear();
    esquema.fill(marcaesq{});
    tablagraf.clear();
    semanaini = semanafin = semanadoble = 0;
    indiceres.clear();
}

}  // namespace state

QString StripTerminator(const QString& text)
{
    const qsizetype p = text.indexOf(QChar(u'\0'));
    return p < 0 ? text : text.left(p);
}
