/*
 * Reads single members of a JSON reply, testing the type before taking the value, so that an unfit
 * member gives nullptr, 0, nothing or a message instead of an exception. textOf() is the
 * exception: it makes no test, so its caller must already know that the value is a string.
 */
#include "services/json_members.h"

#include <cmath>
#include <limits>

namespace {

// 2^63: the first whole number beyond the range of qint64, exact as a double.
constexpr double kBeyondInt64 = 9223372036854775808.0;

bool isWholeInt64(double value)
{
    // The bounds differ because -2^63 fits a qint64 while 2^63 does not.
    return std::isfinite(value) && std::trunc(value) == value && value >= -kBeyondInt64 && value < kBeyondInt64;
}

} // namespace

const Json* presentMember(const Json& object, const char* key)
{
    if (!object.is_object())
        return nullptr;
    const auto member = object.find(key);
    if (member == object.end() || member->is_null())
        return nullptr;
    // Points into `object`, so it is valid only while that value lives unchanged.
    return &*member;
}

const Json* presentMember(const Json* object, const char* key)
{
    return object ? presentMember(*object, key) : nullptr;
}

bool isJsonInteger(const Json& value)
{
    // is_number_integer() is true for unsigned values as well, hence the second test. The parser
    // stores -5 as signed and 200 as unsigned, which the next check compares with the largest
    // qint64.
    if (value.is_number_integer() && !value.is_number_unsigned())
        return true;
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<qint64>::max());
    return value.is_number_float() && isWholeInt64(value.get<double>());
}

qint64 truncatedOr0(const Json* value)
{
    if (!value || !value->is_number())
        return 0;
    if (value->is_number_integer() && !value->is_number_unsigned())
        return value->get<qint64>();
    const double number = value->get<double>();
    // The range is tested before the cast, which is undefined for a double outside it: 1e19 gives
    // 0, 2.9 gives 2 and -2.9 gives -2.
    return std::isfinite(number) && number >= -kBeyondInt64 && number < kBeyondInt64 ? static_cast<qint64>(number) : 0;
}

QString wrongTypeMessage(const char* member, const char* expectedType)
{
    return QStringLiteral("réponse illisible: « %1 » n'est pas %2")
        .arg(QLatin1String(member), QString::fromUtf8(expectedType));
}

std::optional<QString> envelopeStatusOrMessageFault(const Json& reply)
{
    const Json* status = presentMember(reply, "status");
    if (status && !isJsonInteger(*status))
        return wrongTypeMessage("status", "un entier");
    const Json* message = presentMember(reply, "message");
    if (message && !message->is_string())
        return wrongTypeMessage("message", "un texte");
    return std::nullopt;
}

QString textOf(const Json& string)
{
    const std::string& utf8 = string.get_ref<const std::string&>();
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::optional<QString> optionalText(const Json& object, const char* key)
{
    const Json* value = presentMember(object, key);
    if (!value || !value->is_string())
        return std::nullopt;
    return textOf(*value);
}
