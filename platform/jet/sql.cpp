/*
 * Parses a narrow SQL subset used for record sources and criteria. A record source is either a
 * bare table name or SELECT * FROM a table, with an optional WHERE field = integer and an optional
 * ORDER BY field with ASC or DESC. Criteria are field = integer terms joined by AND. tokenize
 * splits text into words, bracketed names and three punctuation marks. Parser walks those tokens
 * with a cursor, and any token it does not expect throws UnsupportedSql with the whole text.
 */
#include "sql.h"

#include "jet.h"

namespace jet::detail {
namespace {

struct Token {
    enum Kind { Word, Name, Equals, Star, Semicolon } kind;
    QString text;
};

[[noreturn]] void unsupported(const QString& text)
{
    throw Error(ErrorKind::UnsupportedSql, QStringLiteral("Consulta no admitida: %1").arg(text));
}

// Keywords are not told apart here; they stay Words that the parser matches case-insensitively.
// For example, "[Order Id]=5;" gives Name "Order Id", Equals, Word "5" and Semicolon.
std::vector<Token> tokenize(const QString& text)
{
    std::vector<Token> tokens;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('=')) {
            tokens.push_back({Token::Equals, c});
            ++i;
        } else if (c == QLatin1Char('*')) {
            tokens.push_back({Token::Star, c});
            ++i;
        } else if (c == QLatin1Char(';')) {
            tokens.push_back({Token::Semicolon, c});
            ++i;
        } else if (c == QLatin1Char('[')) {
            const qsizetype close = text.indexOf(QLatin1Char(']'), i + 1);
            // An unclosed bracket or an empty [] is rejected.
            if (close < 0 || close == i + 1)
                unsupported(text);
            tokens.push_back({Token::Name, text.mid(i + 1, close - i - 1)});
            i = close + 1;
        } else {
            qsizetype j = i;
            // A word runs up to whitespace or punctuation, so "a=1" splits into three tokens.
            while (j < n && !text.at(j).isSpace() && !QStringLiteral("=*;[]").contains(text.at(j)))
                ++j;
            tokens.push_back({Token::Word, text.mid(i, j - i)});
            i = j;
        }
    }
    return tokens;
}

class Parser {
public:
    Parser(const QString& text) : m_text(text), m_tokens(tokenize(text)) { }

    bool atEnd() const { return m_pos >= m_tokens.size(); }
    // A token is consumed only on a match, so callers can probe optional clauses without
    // backtracking.
    bool keyword(const char* word)
    {
        if (atEnd() || m_tokens[m_pos].kind != Token::Word
            || m_tokens[m_pos].text.compare(QLatin1String(word), Qt::CaseInsensitive) != 0)
            return false;
        ++m_pos;
        return true;
    }
    void expectKeyword(const char* word)
    {
        if (!keyword(word))
            unsupported(m_text);
    }
    void expect(Token::Kind kind)
    {
        if (atEnd() || m_tokens[m_pos].kind != kind)
            unsupported(m_text);
        ++m_pos;
    }
    QString name()
    {
        // Either a plain word or a bracketed name is accepted, so names containing spaces need
        // brackets.
        if (atEnd() || (m_tokens[m_pos].kind != Token::Word && m_tokens[m_pos].kind != Token::Name))
            unsupported(m_text);
        return m_tokens[m_pos++].text;
    }
    qint64 integer()
    {
        if (atEnd() || m_tokens[m_pos].kind != Token::Word)
            unsupported(m_text);
        bool ok = false;
        // Base-10 parsing rejects tokens such as "12x" or "1.5".
        const qint64 value = m_tokens[m_pos].text.toLongLong(&ok, 10);
        if (!ok)
            unsupported(m_text);
        ++m_pos;
        return value;
    }
    void finish()
    {
        // One trailing semicolon is allowed, and any token after it is rejected.
        if (!atEnd() && m_tokens[m_pos].kind == Token::Semicolon)
            ++m_pos;
        if (!atEnd())
            unsupported(m_text);
    }

private:
    QString m_text;
    std::vector<Token> m_tokens;
    size_t m_pos = 0;
};

}  // namespace

RecordSource parseRecordSource(const QString& source)
{
    const QString text = source.trimmed();
    RecordSource rs;
    // Tokenizing happens before the SELECT check, so even a bare source with an unmatched '[' is
    // rejected.
    Parser p(text);
    if (!p.keyword("SELECT")) {
        QString name = text;
        // Brackets are stripped only when something lies between them, so "[My Table]" becomes "My
        // Table".
        if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')) && name.size() > 2)
            name = name.mid(1, name.size() - 2);
        if (name.isEmpty())
            unsupported(source);
        rs.table = name;
        rs.bare = true;
        return rs;
    }
    p.expect(Token::Star);
    p.expectKeyword("FROM");
    rs.table = p.name();
    if (p.keyword("WHERE")) {
        rs.whereField = p.name();
        p.expect(Token::Equals);
        rs.whereValue = p.integer();
    }
    if (p.keyword("ORDER")) {
        p.expectKeyword("BY");
        rs.orderField = p.name();
        // ASC may be written or omitted; either way descending stays false.
        if (p.keyword("DESC"))
            rs.descending = true;
        else
            p.keyword("ASC");
    }
    p.finish();
    return rs;
}

std::vector<Criterion> parseCriteria(const QString& criteria)
{
    Parser p(criteria.trimmed());
    std::vector<Criterion> result;
    // At least one term is required: empty criteria fail in name().
    do {
        Criterion c;
        c.field = p.name();
        p.expect(Token::Equals);
        c.value = p.integer();
        result.push_back(c);
    } while (p.keyword("AND"));
    p.finish();
    return result;
}

}  // namespace jet::detail
