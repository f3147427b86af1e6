// CKvCompositorFactory, the maker of the compositors a chapter lays out with when no owner lent it a pair:
// one factory for each compositor kind (eCompositorFlag), which the layout folder implements and installs,
// so that the chapter chooses its compositors by its kind without knowing the layout's classes. Without an
// installed factory (the model built alone) the chapter has no stand-by compositor and is not laid out.
#pragma once

#include <memory>

class CKvCompositor;

class CKvCompositorFactory {
public:
    CKvCompositorFactory() = default;
    CKvCompositorFactory(const CKvCompositorFactory&) = delete;
    CKvCompositorFactory& operator=(const CKvCompositorFactory&) = delete;
    virtual ~CKvCompositorFactory() = default;

    // The chapter compositor of the kind; null for a kind whose chapter has none of its own.
    virtual std::unique_ptr<CKvCompositor> MakeChapterCompositor() const = 0;
    // The paragraph compositor of the kind, for a text written vertically where the kind has one.
    virtual std::unique_ptr<CKvCompositor> MakeParagraphCompositor(bool vertical) const = 0;

    // The factory of a compositor kind from now on (the factory stays its installer's); null takes it away.
    // A flag outside 0 to 7 names no kind and is ignored.
    static void Install(int compositorFlag, const CKvCompositorFactory* factory);
    // The kind's factory; null when none is installed.
    static const CKvCompositorFactory* Of(int compositorFlag);
};
