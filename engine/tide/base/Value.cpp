/*
 * Converts loosely typed values between kinds, and copies and compares them. A type tag tells the
 * conversions which field holds the data, whatever the other fields contain. Vectors and maps sit
 * behind owning pointers, so copying is written by hand and recurses through nested values. asInt
 * and asFloat narrow the results of asLongLong and asDouble, which hold the rules for reading each
 * type.
 */
#include "tide/base/Value.h"

#include <cstdlib>
#include <sstream>

namespace tide {

const Value Value::Null;

namespace {
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;
}  // namespace

Value::Value(bool v) : _type(Type::BOOLEAN), _bool(v) {}
Value::Value(int v) : _type(Type::INTEGER), _int(v) {}
Value::Value(long long v) : _type(Type::INTEGER), _int(v) {}
Value::Value(float v) : _type(Type::DOUBLE), _double(v) {}
Value::Value(double v) : _type(Type::DOUBLE), _double(v) {}
// A null pointer becomes an empty string of type STRING, because std::string must not be built
// from null.
Value::Value(const char* v) : _type(Type::STRING), _string(v ? v : "") {}
Value::Value(std::string v) : _type(Type::STRING), _string(std::move(v)) {}
Value::Value(ValueVector v)
    : _type(Type::VECTOR), _vector(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(ValueMap v) : _type(Type::MAP), _map(std::make_unique<ValueMap>(std::move(v))) {}
Value::~Value() = default;

Value::Value(const Value& o)
    : _type(o._type), _bool(o._bool), _int(o._int), _double(o._double), _string(o._string) {
    // Containers are cloned, so a change to the copy never reaches the source.
    if (o._vector) _vector = std::make_unique<ValueVector>(*o._vector);
    if (o._map) _map = std::make_unique<ValueMap>(*o._map);
}

Value& Value::operator=(const Value& o) {
    if (this != &o) {
        // The copy is finished before the old contents go, so a value can be assigned an element
        // of its own vector.
        Value copy(o);
        *this = std::move(copy);
    }
    return *this;
}

bool Value::asBool() const {
    switch (_type) {
        case Type::BOOLEAN:
            return _bool;
        case Type::INTEGER:
            return _int != 0;
        case Type::DOUBLE:
            return _double != 0;
        case Type::STRING:
            // The match is exact and case-sensitive: "False" and "0.0" both read as true.
            return !(_string.empty() || _string == "0" || _string == "false");
        default:
            return false;
    }
}

long long Value::asLongLong() const {
    switch (_type) {
        case Type::BOOLEAN:
            return _bool ? 1 : 0;
        case Type::INTEGER:
            return _int;
        case Type::DOUBLE:
            return static_cast<long long>(_double);
        case Type::STRING:
            // Parsing stops at the first character that does not fit: "12px" gives 12, "3.9" gives
            // 3 and "abc" gives 0.
            return std::strtoll(_string.c_str(), nullptr, 10);
        default:
            return 0;
    }
}

int Value::asInt() const {
    return static_cast<int>(asLongLong());
}

double Value::asDouble() const {
    switch (_type) {
        case Type::BOOLEAN:
            return _bool ? 1 : 0;
        case Type::INTEGER:
            return static_cast<double>(_int);
        case Type::DOUBLE:
            return _double;
        case Type::STRING:
            return std::strtod(_string.c_str(), nullptr);
        default:
            return 0;
    }
}

float Value::asFloat() const {
    return static_cast<float>(asDouble());
}

std::string Value::asString() const {
    switch (_type) {
        case Type::BOOLEAN:
            return _bool ? "true" : "false";
        case Type::INTEGER:
            return std::to_string(_int);
        case Type::DOUBLE: {
            std::ostringstream out;
            // 17 significant digits let a double be read back unchanged, at the price of 0.1
            // printing as 0.10000000000000001.
            out.precision(17);
            out << _double;
            return out.str();
        }
        case Type::STRING:
            return _string;
        default:
            return "";
    }
}

const ValueVector& Value::asValueVector() const {
    return _vector ? *_vector : kEmptyVector;
}
const ValueMap& Value::asValueMap() const {
    return _map ? *_map : kEmptyMap;
}

ValueVector& Value::asValueVector() {
    // A former scalar or map is discarded here, whereas the const overload leaves the value as it
    // is.
    if (_type != Type::VECTOR) *this = Value(ValueVector{});
    return *_vector;
}

ValueMap& Value::asValueMap() {
    if (_type != Type::MAP) *this = Value(ValueMap{});
    return *_map;
}

bool Value::operator==(const Value& o) const {
    // Tags are compared before data, so integer 1 differs from double 1.0 and from the string "1".
    if (_type != o._type) return false;
    switch (_type) {
        case Type::NONE:
            return true;
        case Type::BOOLEAN:
            return _bool == o._bool;
        case Type::INTEGER:
            return _int == o._int;
        case Type::DOUBLE:
            return _double == o._double;
        case Type::STRING:
            return _string == o._string;
        case Type::VECTOR:
            return *_vector == *o._vector;
        case Type::MAP:
            return *_map == *o._map;
    }
    return false;
}

}  // namespace tide
