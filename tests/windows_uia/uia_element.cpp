/*
 * Turns UI Automation provider calls into plain C++ values and throws UiaError, naming the call
 * and its HRESULT, when one fails. Properties are read through a VARIANT that clears itself, the
 * tree through the fragment interface, and the grid through its pattern. Nothing read is cached,
 * so asking again shows the provider's present state.
 */
#include "uia_element.h"

#include <oleauto.h>

#include <cstdio>
#include <utility>

using Microsoft::WRL::ComPtr;

namespace {

std::string Hex(HRESULT result) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lx", static_cast<unsigned long>(result));
    return text;
}

void Check(HRESULT result, const std::string& call) {
    if (FAILED(result)) {
        throw UiaError(call, result);
    }
}

// A property's value; a provider answers a property it does not support with VT_EMPTY.
struct Property {
    Property(IRawElementProviderSimple* provider, PROPERTYID id) {
        VariantInit(&value);
        Check(provider->GetPropertyValue(id, &value), "GetPropertyValue(" + std::to_string(id) + ")");
    }
    ~Property() { VariantClear(&value); }
    // A copy would hold the same BSTR and clear it a second time.
    Property(const Property&) = delete;
    Property& operator=(const Property&) = delete;

    VARIANT value;
};

} // namespace

UiaError::UiaError(const std::string& call, HRESULT result)
    : std::runtime_error(call + " = " + Hex(result)) {}

UiaElement::UiaElement(ComPtr<IRawElementProviderSimple> provider)
    : provider_(std::move(provider)) {}

std::wstring UiaElement::Name() const {
    const Property name(provider_.Get(), UIA_NamePropertyId);
    // The BSTR carries its own length, so embedded nulls are kept; the text is copied before the
    // property's destructor frees it.
    return name.value.vt == VT_BSTR ? std::wstring(name.value.bstrVal, SysStringLen(name.value.bstrVal))
                                    : std::wstring();
}

int UiaElement::ControlType() const {
    const Property type(provider_.Get(), UIA_ControlTypePropertyId);
    // An answer of another type, such as VT_EMPTY, reads as 0.
    return type.value.vt == VT_I4 ? type.value.lVal : 0;
}

ComPtr<IRawElementProviderFragment> UiaElement::Fragment() const {
    ComPtr<IRawElementProviderFragment> fragment;
    Check(provider_.As(&fragment), "QueryInterface(IRawElementProviderFragment)");
    return fragment;
}

std::vector<UiaElement> UiaElement::Descendants(int depth) const {
    std::vector<UiaElement> elements;
    Collect(depth, elements);
    return elements;
}

// Adds each element before its descendants. With depth 1 a child is added and its own Collect(0)
// returns at once; -1 counts away from 0, so the walk ends only where elements have no children.
void UiaElement::Collect(int depth, std::vector<UiaElement>& into) const {
    if (depth == 0) {
        return;
    }
    ComPtr<IRawElementProviderFragment> child;
    Check(Fragment()->Navigate(NavigateDirection_FirstChild, &child), "Navigate(FirstChild)");
    while (child) {
        ComPtr<IRawElementProviderSimple> simple;
        Check(child.As(&simple), "QueryInterface(IRawElementProviderSimple)");
        const UiaElement element(simple);
        into.push_back(element);
        element.Collect(depth - 1, into);
        // Passing &child instead would release the element while it is still being asked for its
        // sibling.
        ComPtr<IRawElementProviderFragment> next;
        Check(child->Navigate(NavigateDirection_NextSibling, &next), "Navigate(NextSibling)");
        child = std::move(next);
    }
}

ComPtr<IGridProvider> UiaElement::Grid() const {
    ComPtr<IUnknown> pattern;
    Check(provider_->GetPatternProvider(UIA_GridPatternId, &pattern), "GetPatternProvider(Grid)");
    ComPtr<IGridProvider> grid;
    // A provider reports a pattern it lacks by succeeding with a null pointer, so the HRESULT
    // alone does not prove that there is a grid.
    if (!pattern || FAILED(pattern.As(&grid))) {
        throw UiaError("GetPatternProvider(Grid): no grid pattern", E_NOINTERFACE);
    }
    return grid;
}

int UiaElement::GridRows() const {
    int rows = 0;
    Check(Grid()->get_RowCount(&rows), "IGridProvider::get_RowCount");
    return rows;
}

int UiaElement::GridColumns() const {
    int columns = 0;
    Check(Grid()->get_ColumnCount(&columns), "IGridProvider::get_ColumnCount");
    return columns;
}

UiaElement UiaElement::GridItem(int row, int column) const {
    ComPtr<IRawElementProviderSimple> item;
    Check(Grid()->GetItem(row, column, &item),
          "IGridProvider::GetItem(" + std::to_string(row) + ", " + std::to_string(column) + ")");
    return UiaElement(item);
}
