// What the page says, in English and in Japanese; the language follows the browser's.
// "a, b and c"; past `shown` names, the rest are counted, so that a long list stays one line.
function listOf(names, and, comma, more, shown = 3) {
  if (names.length > shown + 1) return names.slice(0, shown).join(comma) + more(names.length - shown);
  if (names.length === 1) return names[0];
  return names.slice(0, -1).join(comma) + and + names[names.length - 1];
}

const en = {
  otherLanguage: '日本語',
  intro: 'Choose your Quorvel V1 files (SUBSYS_C.ROM, INITIATE.BIN, BOOT_BAS.ROM, BOOT_DOS.ROM), or a .zip of them, then press Run: the page makes SUBSYSCG.ROM, SUBSYS_A.ROM, SUBSYS_B.ROM and INITIATE.ROM with the same code as the quorvel-v2gen command.',
  privacy: 'Your files stay on this device: the page sends nothing anywhere.',
  chooseHeading: '1. Choose your V1 files',
  // The second part never breaks inside; the first's space is the break before it.
  dropHere: 'Tap or click to choose files ',
  dropAlso: '(or drop them here)',
  dropHint: 'All four at once or one at a time, or a .zip of them. If a file has another name (say BOOT_DOS (1).ROM), choose it with “Choose” in the row of the file it really is.',
  chooseFiles: 'Choose files or a .zip',
  chooseFolder: 'Choose a folder',
  chooseFolderWrite: 'Choose the folder of your dumps (the images are written there too)',
  status: (count, missing) => (missing.length === 0
    ? 'All 4 files chosen: press Run below.'
    : count + ' of 4 chosen; still missing: ' + listOf(missing, ' and ', ', ', () => '', 4) + '.'),
  pick: 'Choose',
  chosenAs: 'Chosen: ',
  pickLabel: (name) => 'Choose the file to use as ' + name,
  // guess: the needed file whose name this one is with a copy's mark taken off ("BOOT_DOS (1).ROM"), if any.
  unknownName: (file, guess) => file + ' is not used: its name is none of the four. ' + (guess
    ? 'If it is ' + guess + ', choose it with “Choose” in the ' + guess + ' row below.'
    : 'If it is one of them, choose it with “Choose” in that file\'s row below.'),
  duplicate: (name, files) => files.length + ' files match ' + name + ' (' + listOf(files, ' and ', ', ', (n) => ' and ' + n + ' more')
    + '), so none of them is used. Choose the right one with “Choose” in the row of ' + name + '.',
  compatible: 'Make only SUBSYSCG.ROM and INITIATE.ROM',
  compatibleSwitch: ' (-compatiblerom)',
  compatibleHint: 'Normally leave this unticked. Tick it only to keep the SUBSYS_A.ROM and SUBSYS_B.ROM that you have now.',
  run: 'Run',
  consoleHeading: 'Details: what the command printed',
  imagesHeading: 'Each image on its own, with its checksums',
  checksums: 'Checksums (to compare with ROM lists)',
  saveAll: 'Save all images (.zip)',
  saveImage: (name) => 'Save ' + name,
  // The browser decides where a download goes; the page can only say where that usually is.
  savedAll: (name) => 'Your browser saves ' + name + ' with its downloads (on an iPhone with Safari: the Files app, Downloads; tap the .zip there to unzip it). Unzip it and move the images into your emulator\'s ROM folder.',
  savedOne: (name) => 'Your browser saves ' + name + ' with its downloads (on an iPhone with Safari: the Files app, Downloads). Move it into your emulator\'s ROM folder.',
  saveAllFailed: (reason) => 'The .zip could not be made (' + reason + '): save each image on its own below, or reload the page and try again.',
  writeFailed: (image, folder, reason) => image + ' was not written into the folder “' + folder + '”: ' + reason + '. Save it from “Each image on its own” below.',
  succeeded: (compatible) => (compatible ? 'Done: SUBSYSCG.ROM and INITIATE.ROM are made.' : 'Done: every image is made.') + ' Save them with the button below.',
  warned: (count, files) => 'Done, with ' + (count === 1 ? '1 warning' : count + ' warnings') + ': the images are made, but '
    + listOf(files, ' and ', ', ', (n) => ' and ' + n + ' more', 4) + (files.length === 1 ? ' looks' : ' look')
    + ' wrong (see the table above), and an emulator may not boot the images. Dump again or choose the right file, then run again.',
  missing: (names) => 'Nothing is made yet: ' + listOf(names, ' and ', ', ', () => '', 4) + (names.length === 1
    ? ' is not chosen. Choose it with “Choose” in its row of the table above, then press Run again.'
    : ' are not chosen. Choose them with the large button above or with “Choose” in their rows of the table, then press Run again.'),
  failed: 'Error: the images could not be made; the command\'s lines under “Details” below say why.',
  copiedShort: 'Copied',
  selectedShort: 'Selected: press Ctrl+C',
  title: 'Quorvel V2 ROM images from the V1 files',
  description: 'Make the ROM images Quorvel V2 needs (SUBSYSCG.ROM, SUBSYS_A.ROM, SUBSYS_B.ROM, INITIATE.ROM) from your V1 dumps, in the browser; nothing is sent anywhere.',
  folderPickHint: 'The page reads the dumps from the folder you choose.',
  folderWriteHint: 'The page then reads the dumps from that folder and, after Run, writes the V2 images into it, beside the dumps, as the command does: an old image is replaced only by a complete new one. The browser asks once whether the page may write there.',
  folderChosen: (folder) => 'After Run, the images are written into the folder “' + folder + '”.',
  written: (images, folder) => 'Written into the folder “' + folder + '”: ' + listOf(images, ' and ', ', ', (n) => ' and ' + n + ' more', 4) + '.',
  reasons: {
    denied: 'the browser may not write there',
    folderNamed: 'a folder has that name',
    gone: 'the folder is no longer there',
    full: 'the disk is full',
    readOnly: 'the folder or the old image cannot be written',
    ambiguous: (names) => 'more than one file matches it (' + listOf(names, ' and ', ', ', (n) => ' and ' + n + ' more') + ')',
    other: (reason) => reason,
  },
  needed: 'Needed',
  chosenFile: 'Chosen file',
  size: 'Size',
  notChosen: 'not chosen',
  clear: 'Clear the choice',
  runHeading: '2. Make the V2 images',
  working: 'Working…',
  stdoutHeading: 'Standard output',
  stderrHeading: 'Standard error (diagnostics and warnings)',
  licence: 'Licences: ',
  bytes: (n) => n.toLocaleString('en') + ' bytes',
  sized: (n) => ' (' + n.toLocaleString('en') + ' bytes)',
  // When the images go into the folder of the dumps, which says itself where they went.
  succeededIntoFolder: (compatible) => (compatible ? 'Done: SUBSYSCG.ROM and INITIATE.ROM are made.' : 'Done: every image is made.'),
  crashed: (reason) => 'The tool could not run in this browser: ' + reason,
  tooLarge: (file, size, limit) => file + ' is ' + size.toLocaleString('en') + ' bytes, more than this page holds (' + limit.toLocaleString('en') + ' bytes for each input). Use the quorvel-v2gen command for it.',
  unreadable: (file, reason) => 'The browser cannot read ' + file + ': ' + reason,
  badZip: (file, reason) => file + ' is not a .zip that the page can read: ' + reason,
  damaged: (zip, entry) => zip + '/' + entry + ' is damaged: its data does not match its checksum; make the .zip again from the dumps.',
  wrongSize: (zip, entry) => zip + '/' + entry + ' is damaged: its size does not match the size that the .zip records; make the .zip again from the dumps.',
  encrypted: (zip, entry) => zip + '/' + entry + ' is encrypted: unpack it with its password and choose the files.',
  // name: the method's own name where it has one, else only its number.
  method: (zip, entry, name, number) => zip + '/' + entry + ' is compressed with ' + (name || 'method ' + number) + ', which the page cannot read: unpack it and choose the files, or make the .zip again with ordinary (Deflate) compression.',
  entryUnreadable: (zip, entry, reason) => zip + '/' + entry + ' cannot be read: ' + reason + '. Make the .zip again from the dumps.',
  fixFirst: 'Nothing is made yet: first mend what the choice above says is wrong (“Choose” in a file\'s row takes the right file), then press Run again.',
  nothingChosen: 'None of the chosen files is a V1 file: they are ignored.',
  dropFailed: (reason) => 'The browser cannot read what was dropped: ' + reason,
  folderFailed: (reason) => 'The browser cannot read the folder: ' + reason,
  copy: 'Copy',
  copyLabel: (kind, name) => 'Copy the ' + kind + ' of ' + name,
  copied: (kind, name) => 'The ' + kind + ' of ' + name + ' is copied.',
  selected: (kind, name) => 'The ' + kind + ' of ' + name + ' is selected: press Ctrl+C to copy it.',
};

const ja = {
  otherLanguage: 'English',
  intro: 'Quorvel V1 用のファイル（SUBSYS_C.ROM、INITIATE.BIN、BOOT_BAS.ROM、BOOT_DOS.ROM）か、それらをまとめた .zip を選んで、「実行」を押してください。コマンド版の quorvel-v2gen と同じ処理で、SUBSYSCG.ROM、SUBSYS_A.ROM、SUBSYS_B.ROM、INITIATE.ROM を作ります。',
  privacy: 'ファイルがお使いの機器の外に送られることはありません。',
  chooseHeading: '1. V1 用のファイルを選ぶ',
  dropHere: 'タップかクリックでファイルを選ぶ',
  dropAlso: '（ドロップも可）',
  dropHint: '4 個を一度に選んでも、1 個ずつ選んでもかまいません。4 個を入れた .zip も選べます。ファイル名が違うとき（例：BOOT_DOS (1).ROM）は、下の表の該当する行の「選ぶ」で選んでください。',
  chooseFiles: 'ファイルまたは .zip を選ぶ',
  chooseFolder: 'フォルダーを選ぶ',
  chooseFolderWrite: 'ダンプのフォルダーを選ぶ（イメージもそこに書き出す）',
  status: (count, missing) => {
    if (missing.length === 0) return '4 個すべて選びました。下の「実行」を押してください。';
    if (count === 0) return 'まだ 1 個も選ばれていません。';
    return '4 個中 ' + count + ' 個を選びました。未選択：' + missing.join('、') + '。';
  },
  pick: '選ぶ',
  chosenAs: '選んだファイル：',
  pickLabel: (name) => name + ' として使うファイルを選ぶ',
  unknownName: (file, guess) => (guess
    ? file + ' は、ファイル名が ' + guess + ' と違うため使っていません。' + guess + ' として使うなら、下の表の ' + guess + ' の行にある「選ぶ」で、このファイルを選んでください。'
    : file + ' は、ファイル名が必要な 4 個のどれとも違うため使っていません。4 個のうちのどれかなら、下の表の本来の名前の行にある「選ぶ」で選んでください。'),
  duplicate: (name, files) => name + ' に該当するファイルが ' + files.length + ' 個あるため、どれも使っていません（'
    + listOf(files, '、', '、', (n) => ' ほか ' + n + ' 個') + '）。正しいものを、下の表の ' + name + ' の行にある「選ぶ」で選んでください。',
  compatible: 'SUBSYSCG.ROM と INITIATE.ROM だけを作る',
  compatibleSwitch: '（-compatiblerom）',
  compatibleHint: 'ふつうはチェックしないでください。手元の SUBSYS_A.ROM と SUBSYS_B.ROM をそのまま使いたいときだけチェックします。',
  run: '実行',
  consoleHeading: '詳細（コマンドの出力）',
  imagesHeading: 'イメージを 1 個ずつ保存（チェックサム付き）',
  checksums: 'チェックサム（ROM リストとの照合用）',
  saveAll: 'すべてのイメージを保存（.zip）',
  saveImage: (name) => name + ' を保存',
  savedAll: (name) => name + ' は、ブラウザーのダウンロード先に保存されます（iPhone の Safari では「ファイル」アプリの「ダウンロード」。.zip はそこでタップすると展開できます）。展開して、中のイメージをエミュレーターの ROM フォルダーに移してください。',
  savedOne: (name) => name + ' は、ブラウザーのダウンロード先に保存されます（iPhone の Safari では「ファイル」アプリの「ダウンロード」）。エミュレーターの ROM フォルダーに移してください。',
  saveAllFailed: (reason) => '.zip を作成できません（詳細：' + reason + '）。下の「イメージを 1 個ずつ保存」から保存するか、ページを再読み込みしてやり直してください。',
  writeFailed: (image, folder, reason) => image + ' をフォルダー「' + folder + '」に書き出せませんでした。' + reason + '。下の「イメージを 1 個ずつ保存」から保存してください。',
  succeeded: (compatible) => (compatible ? '完了：SUBSYSCG.ROM と INITIATE.ROM を作成しました。' : '完了：すべてのイメージを作成しました。') + '下のボタンで保存してください。',
  warned: (count, files) => '完了（警告 ' + count + ' 件）：イメージは作成しましたが、' + files.join('、')
    + ' は正しくない可能性があります（上の表を参照）。このままではエミュレーター上でマシンが起動しないことがあります。吸い出し直すか、正しいファイルを選び直してから、もう一度実行してください。',
  missing: (names) => 'まだ作成できません。' + names.join('、') + ' が選ばれていません。' + (names.length === 1
    ? '上の表の ' + names[0] + ' の行にある「選ぶ」で選んでから、もう一度「実行」を押してください。'
    : '上の大きなボタンでまとめて選ぶか、表のそれぞれの行の「選ぶ」で選んでから、もう一度「実行」を押してください。'),
  failed: 'エラー：イメージを作成できませんでした。理由は下の「詳細（コマンドの出力）」にあります。',
  copiedShort: 'コピーしました',
  selectedShort: '選択しました。Ctrl+C キーでコピーできます',
  title: 'Quorvel V1 用のファイルから V2 用の ROM イメージを作る',
  description: 'Quorvel V1 のダンプから、V2 に必要な ROM イメージ（SUBSYSCG.ROM、SUBSYS_A.ROM、SUBSYS_B.ROM、INITIATE.ROM）をブラウザーで作成します。ファイルはどこにも送りません。',
  folderPickHint: '選んだフォルダーからダンプを読み込みます。',
  folderWriteHint: '選んだフォルダーからダンプを読み込み、「実行」のあと、コマンドと同じようにそのフォルダー（ダンプと同じ場所）に V2 用のイメージを書き出します。古いイメージは、新しいイメージを最後まで書けたときだけ置き換えます。書き込んでよいかどうかは、ブラウザーが一度だけ確認します。',
  folderChosen: (folder) => '「実行」のあと、フォルダー「' + folder + '」にイメージを書き出します。',
  written: (images, folder) => 'フォルダー「' + folder + '」に書き出しました：' + images.join('、') + '。',
  reasons: {
    denied: 'このフォルダーへの書き込みが許可されていません',
    folderNamed: '同じ名前のフォルダーがあります',
    gone: 'フォルダーがなくなっています',
    full: 'ディスクがいっぱいです',
    readOnly: 'フォルダーか古いイメージが書き込めない状態です（読み取り専用、ほかのプログラムが使用中など）',
    ambiguous: (names) => '大文字と小文字だけが違うファイルが複数あります：' + names.join('、'),
    other: (reason) => '詳細：' + reason,
  },
  needed: '必要なファイル',
  chosenFile: '選んだファイル',
  size: 'サイズ',
  notChosen: '未選択',
  clear: '選択を解除',
  runHeading: '2. V2 用のイメージを作る',
  working: '処理中…',
  stdoutHeading: '標準出力',
  stderrHeading: '標準エラー出力（エラーと警告）',
  licence: 'ライセンス：',
  bytes: (n) => n.toLocaleString('ja') + ' バイト',
  sized: (n) => '（' + n.toLocaleString('ja') + ' バイト）',
  succeededIntoFolder: (compatible) => (compatible ? '完了：SUBSYSCG.ROM と INITIATE.ROM を作成しました。' : '完了：すべてのイメージを作成しました。'),
  // The browser's and the zip library's own reasons are English: shown as details.
  crashed: (reason) => 'このブラウザーではツールを実行できません（詳細：' + reason + '）。',
  tooLarge: (file, size, limit) => file + ' は ' + size.toLocaleString('ja') + ' バイトで、このページで扱えるサイズ（入力ごとに ' + limit.toLocaleString('ja') + ' バイト）を超えています。quorvel-v2gen コマンドを使ってください。',
  unreadable: (file, reason) => 'ブラウザーが ' + file + ' を読めません（詳細：' + reason + '）。',
  badZip: (file, reason) => file + ' は .zip として読み込めません。壊れているか、.zip ではない可能性があります（詳細：' + reason + '）。',
  damaged: (zip, entry) => zip + '/' + entry + ' は壊れています（データがチェックサムと合いません）。ダンプから .zip を作り直してください。',
  wrongSize: (zip, entry) => zip + '/' + entry + ' は壊れています（サイズが .zip に記録されたサイズと合いません）。ダンプから .zip を作り直してください。',
  encrypted: (zip, entry) => zip + '/' + entry + ' は暗号化されています。パスワードで展開して、ファイルを選んでください。',
  method: (zip, entry, name, number) => zip + '/' + entry + ' は' + (name ? ' ' + name : '圧縮方式 ' + number) + ' で圧縮されていて、このページでは読めません。展開してファイルを選ぶか、標準の圧縮方式（Deflate）で .zip を作り直してください。',
  entryUnreadable: (zip, entry, reason) => zip + '/' + entry + ' を読めません（詳細：' + reason + '）。ダンプから .zip を作り直してください。',
  fixFirst: 'まだ作成できません。上に出ている注意を読んで、表の行の「選ぶ」で正しいファイルを選んでから、もう一度「実行」を押してください。',
  nothingChosen: '選んだものの中に V1 用のファイルがありません（ほかのファイルは無視します）。',
  dropFailed: (reason) => 'ドロップしたものをブラウザーが読めません（詳細：' + reason + '）。',
  folderFailed: (reason) => 'ブラウザーがフォルダーを読めません（詳細：' + reason + '）。',
  copy: 'コピー',
  copyLabel: (kind, name) => name + ' の ' + kind + ' をコピー',
  copied: (kind, name) => name + ' の ' + kind + ' をコピーしました。',
  selected: (kind, name) => name + ' の ' + kind + ' を選択しました。Ctrl+C キーでコピーしてください。',
};

export const TEXTS = { en, ja };
