#pragma once

#include <windows.h>

// The interfaces and identifiers of UI Automation, as Qt declares them for its providers.
#include <QtGui/private/qwindowsuiawrapper_p.h>

#include <wrl/client.h>

#include <stdexcept>
#include <string>
#include <vector>

// A provider's call that failed, with its HRESULT, so that a check says what was not served.
struct UiaError : std::runtime_error {
    UiaError(const std::string& call, HRESULT result);
};

// One element of a window as its UI Automation provider describes it, asked through the calls that
// Windows' UI Automation itself makes of a provider.
class UiaElement {
public:
    explicit UiaElement(Microsoft::WRL::ComPtr<IRawElementProviderSimple> provider);

    std::wstring Name() const;
    int ControlType() const;
    // In the order of the tree; `depth` 1 gives the children, -1 every level.
    std::vector<UiaElement> Descendants(int depth = -1) const;

    // The grid pattern: its size, and the element of one cell.
    int GridRows() const;
    int GridColumns() const;
    UiaElement GridItem(int row, int column) const;

private:
    Microsoft::WRL::ComPtr<IRawElementProviderFragment> Fragment() const;
    Microsoft::WRL::ComPtr<IGridProvider> Grid() const;
    void Collect(int depth, std::vector<UiaElement>& into) const;

    Microsoft::WRL::ComPtr<IRawElementProviderSimple> provider_;
};
