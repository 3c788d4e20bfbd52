#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace tide {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::unordered_map<std::string, Value>;

// A loosely typed value as read from property lists. Conversions never fail: a value that cannot
// be read as the asked type gives 0, false, "" or an empty container.
class Value {
  public:
    enum class Type { NONE, BOOLEAN, INTEGER, DOUBLE, STRING, VECTOR, MAP };

    Value() = default;
    explicit Value(bool v);
    explicit Value(int v);
    explicit Value(long long v);
    explicit Value(float v);
    explicit Value(double v);
    explicit Value(const char* v);
    explicit Value(std::string v);
    explicit Value(ValueVector v);
    explicit Value(ValueMap v);
    Value(const Value& o);
    Value(Value&& o) noexcept = default;
    Value& operator=(const Value& o);
    Value& operator=(Value&& o) noexcept = default;
    ~Value();

    Type getType() const { return _type; }
    bool isNull() const { return _type == Type::NONE; }

    bool asBool() const;
    int asInt() const;
    long long asLongLong() const;
    float asFloat() const;
    double asDouble() const;
    std::string asString() const;

    // Container access; a non-container value yields a shared empty container.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    ValueVector& asValueVector();  // turns the value into a vector if it is not one
    ValueMap& asValueMap();        // turns the value into a map if it is not one

    bool operator==(const Value& o) const;
    bool operator!=(const Value& o) const { return !(*this == o); }

    static const Value Null;

  private:
    Type _type = Type::NONE;
    bool _bool = false;
    long long _int = 0;
    double _double = 0;
    std::string _string;
    std::unique_ptr<ValueVector> _vector;
    std::unique_ptr<ValueMap> _map;
};

}  // namespace tide
