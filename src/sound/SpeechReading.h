#pragma once
// How a Japanese sentence is pronounced, in katakana, from MeCab's analysis
// (the pronunciation field, so the particle は reads ワ). Words the dictionary
// does not know keep their written form.
#include <QString>
#include <memory>

namespace q58 {

class MecabReader
{
public:
    // nullptr when MeCab or its dictionary cannot be loaded.
    static std::unique_ptr<MecabReader> create();
    virtual ~MecabReader() = default;

    virtual QString pronounce(const QString& text) const = 0;

protected:
    MecabReader() = default;
    MecabReader(const MecabReader&) = delete;
    MecabReader& operator=(const MecabReader&) = delete;
};

} // namespace q58
