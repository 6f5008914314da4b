// Forced into every source outside platform/: Qt Widgets belong to the
// platform layer. Their include folder is not on the path of other folders;
// this also stops the <QtWidgets/...> form, which the Qt include root would
// still find. A widget header included here fails on Q_WIDGETS_EXPORT.
#pragma GCC poison Q_WIDGETS_EXPORT
