#!/bin/sh
# Renames the engine operations that break the naming rule (README, Conventions) to camelCase: the
# hierarchy and point operations of Transform and the operations of Preferences. Word-boundary edits
# over the tracked C++ sources; names that other code also uses (Rotate, Translate, LookAt, Find, Save)
# are edited only in calls and in the declarations. Run from the repository root on a clean tree, then
# build and test.
set -eu

cd "$(git rev-parse --show-toplevel)"
files=$(git ls-files '*.h' '*.cpp')

rename() {
    # $1 old name, $2 new name: every whole-word use.
    echo "$files" | xargs sed -i -E "s/\\b$1\\b/$2/g"
}

for pair in \
    SetParent:setParent GetChild:getChild GetSiblingIndex:getSiblingIndex SetSiblingIndex:setSiblingIndex \
    SetAsFirstSibling:setAsFirstSibling SetAsLastSibling:setAsLastSibling IsChildOf:isChildOf \
    InverseTransformPoint:inverseTransformPoint InverseTransformDirection:inverseTransformDirection \
    TransformPoint:transformPoint TransformDirection:transformDirection TransformVector:transformVector \
    GetInt:getInt GetFloat:getFloat GetString:getString SetInt:setInt SetFloat:setFloat SetString:setString \
    HasKey:hasKey DeleteKey:deleteKey DeleteAll:deleteAll; do
    rename "${pair%%:*}" "${pair##*:}"
done

# Names that other code also uses (a "Rotate" table column, Find, Save): only calls and the declarations.
for pair in LookAt:lookAt Translate:translate Rotate:rotate; do
    echo "$files" | xargs sed -i -E "s/(\.|->)${pair%%:*}\(/\1${pair##*:}(/g"
    sed -i -E "s/\b(void (Transform::)?)${pair%%:*}\(/\1${pair##*:}(/" engine/core/Transform.h engine/core/Transform.cpp
done

# Find and Save: only the declarations and the calls on a transform or the preferences.
echo "$files" | xargs sed -i -E \
    -e 's/(transform\(\)|\bchild|\broot)(\.|->)Find\(/\1\2find(/g' \
    -e 's/(prefs\(\)|prefs_|prefs|preferences)(\.|->)Save\(/\1\2save(/g'
sed -i -E 's/^(    Transform\* )Find\(/\1find(/; s/(\bFind\(nameOrPath)/find(nameOrPath/' engine/core/Transform.h
sed -i -E 's/\bTransform::Find\(/Transform::find(/' engine/core/Transform.cpp
sed -i -E 's/^(    bool )Save\(\);/\1save();/; s/by Save\(\)/by save()/; s/that Save\(\)/that save()/' engine/core/Preferences.h
sed -i -E 's/\bPreferences::Save\(/Preferences::save(/' engine/core/Preferences.cpp
