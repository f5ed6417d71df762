<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru">
<context>
    <name>vr::ChangesDialog</name>
    <message>
        <source>Что изменилось: </source>
        <translation>What changed: </translation>
    </message>
    <message>
        <source>Было</source>
        <translation>Before</translation>
    </message>
    <message>
        <source>Стало</source>
        <translation>After</translation>
    </message>
    <message>
        <source>Новые</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Выбыли</source>
        <translation>Gone</translation>
    </message>
    <message>
        <source>Переместились</source>
        <translation>Moved</translation>
    </message>
    <message>
        <source>&amp;Было:</source>
        <translation>&amp;Before:</translation>
    </message>
    <message>
        <source>&amp;Стало:</source>
        <translation>&amp;After:</translation>
    </message>
    <message>
        <source>Сравниваются %1 и %2</source>
        <translation>Comparing %1 with %2</translation>
    </message>
    <message>
        <source>&amp;Новые</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>&amp;Выбыли</source>
        <translation>&amp;Gone</translation>
    </message>
    <message>
        <source>&amp;Переместились</source>
        <translation>&amp;Moved</translation>
    </message>
    <message>
        <source>неизвестно</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>Черта бюджета: было «%1», стало «%2»</source>
        <translation>Budget line: was “%1”, is “%2”</translation>
    </message>
    <message>
        <source>Черта бюджета: места неизвестны</source>
        <translation>Budget line: the places are unknown</translation>
    </message>
</context>
<context>
    <name>vr::Choosers</name>
    <message>
        <source>Всего мест:</source>
        <translation>Places:</translation>
    </message>
    <message>
        <source>Бюджет:</source>
        <translation>Budget:</translation>
    </message>
</context>
<context>
    <name>vr::FetchDialog</name>
    <message>
        <source>Загрузка страницы</source>
        <translation>Loading a page</translation>
    </message>
    <message>
        <source>Загружается страница:</source>
        <translation>Loading the page:</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Попытка %1 из %2</source>
        <translation>Attempt %1 of %2</translation>
    </message>
    <message>
        <source>Получено байт: %1</source>
        <translation>Bytes received: %1</translation>
    </message>
    <message>
        <source>%v из %m</source>
        <translation>%v of %m</translation>
    </message>
</context>
<context>
    <name>vr::FindBar</name>
    <message>
        <source>Найти себя</source>
        <translation>Find me</translation>
    </message>
    <message>
        <source>Найти себя:</source>
        <translation>Find me:</translation>
    </message>
    <message>
        <source>Фамилия и имя для поиска</source>
        <translation>Surname and name to find</translation>
    </message>
    <message>
        <source>Enter — следующее совпадение, Shift+Enter — предыдущее, Esc — закрыть</source>
        <translation>Enter: next match, Shift+Enter: previous, Esc: close</translation>
    </message>
    <message>
        <source>Место в списках</source>
        <translation>Place in the lists</translation>
    </message>
    <message>
        <source>Во всех специальностях</source>
        <translation>In all specialties</translation>
    </message>
    <message>
        <source>Место в списке каждой специальности каталога</source>
        <translation>Place in the list of every specialty in the catalogue</translation>
    </message>
    <message>
        <source>Искать во всех специальностях</source>
        <translation>Search all specialties</translation>
    </message>
    <message>
        <source>Очистить поле</source>
        <translation>Clear the field</translation>
    </message>
    <message>
        <source>Ещё</source>
        <translation>More</translation>
    </message>
</context>
<context>
    <name>vr::FindEverywhereWindow</name>
    <message>
        <source>Во всех специальностях</source>
        <translation>In all specialties</translation>
    </message>
    <message>
        <source>Итог поиска</source>
        <translation>Search summary</translation>
    </message>
    <message>
        <source>Места во всех специальностях</source>
        <translation>Places in all specialties</translation>
    </message>
    <message>
        <source>Двойной щелчок или Enter — сопоставить эту специальность с той, у которой с ней больше всего общих строк</source>
        <translation>Double-click or Enter: compare this specialty with the one that shares the most lines with it</translation>
    </message>
    <message>
        <source>Индекс</source>
        <translation>Index</translation>
    </message>
    <message>
        <source>Специальность</source>
        <translation>Specialty</translation>
    </message>
    <message>
        <source>Место</source>
        <translation>Place</translation>
    </message>
    <message>
        <source>Строк</source>
        <translation>Lines</translation>
    </message>
    <message>
        <source>Всего мест</source>
        <translation>Places</translation>
    </message>
    <message>
        <source>Бюджет</source>
        <translation>Budget</translation>
    </message>
    <message>
        <source>В бюджете</source>
        <translation>In budget</translation>
    </message>
    <message>
        <source>Выше и в других списках</source>
        <translation>Above and in other lists</translation>
    </message>
    <message>
        <source>Место, если они уйдут</source>
        <translation>Place if they leave</translation>
    </message>
    <message>
        <source>Тёзки (места)</source>
        <translation>Namesakes (places)</translation>
    </message>
    <message>
        <source>Сохранить CSV…</source>
        <translation>Save CSV…</translation>
    </message>
    <message>
        <source>Сохранить таблицу в CSV</source>
        <translation>Save the table as CSV</translation>
    </message>
    <message>
        <source>«%1» во всех специальностях</source>
        <translation>“%1” in all specialties</translation>
    </message>
    <message>
        <source>«%1» нет ни в одном из %2 загруженных списков.</source>
        <translation>“%1” is in none of the %2 loaded lists.</translation>
    </message>
    <message>
        <source>«%1»: строк — %2, в %3 из %4 загруженных списков.</source>
        <translation>“%1”: lines — %2, in %3 of the %4 loaded lists.</translation>
    </message>
    <message>
        <source>Загрузка отменена, не загружено списков: %1.</source>
        <translation>Loading was cancelled; lists not loaded: %1.</translation>
    </message>
    <message>
        <source>Не удалось загрузить:</source>
        <translation>Could not load:</translation>
    </message>
    <message>
        <source>неизвестно</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>да</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>no</translation>
    </message>
    <message>
        <source>Сохранить CSV</source>
        <translation>Save CSV</translation>
    </message>
    <message>
        <source>во всех специальностях.csv</source>
        <translation>all specialties.csv</translation>
    </message>
</context>
<context>
    <name>vr::HeatMap</name>
    <message>
        <source>%1: %2 из %3 (%4%)</source>
        <translation>%1: %2 of %3 (%4%)</translation>
    </message>
    <message>
        <source>Карта в PNG…</source>
        <translation>Map as PNG…</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Карта пересечений</source>
        <translation>Overlap map</translation>
    </message>
</context>
<context>
    <name>vr::HelpMenu</name>
    <message>
        <source>Полоса слева: строка в пределах бюджетных мест специальности 1</source>
        <translation>Bar on the left: the line is within the budget places of specialty 1</translation>
    </message>
    <message>
        <source>Полоса справа: строка в пределах бюджетных мест специальности 2</source>
        <translation>Bar on the right: the line is within the budget places of specialty 2</translation>
    </message>
    <message>
        <source>Сплошная черта: конец бюджетных мест — ниже неё на бюджет не проходят</source>
        <translation>Solid line: the end of the budget places; those below it do not get a budget place</translation>
    </message>
    <message>
        <source>Пунктирная черта: конец всех мест специальности</source>
        <translation>Dashed line: the end of all places of the specialty</translation>
    </message>
    <message>
        <source>Подсвеченная строка: найдена по «Найти себя»; ярче — выбранная из найденных</source>
        <translation>Highlighted line: found with “Find me”; brighter: the one selected among those found</translation>
    </message>
    <message>
        <source>Вторая полоса слева: строка новая с прошлой версии списка</source>
        <translation>Second bar on the left: the line is new since the previous version of the list</translation>
    </message>
    <message>
        <source>Вторая полоса слева: строка поднялась с прошлой версии</source>
        <translation>Second bar on the left: the line moved up since the previous version</translation>
    </message>
    <message>
        <source>Вторая полоса слева: строка опустилась с прошлой версии</source>
        <translation>Second bar on the left: the line moved down since the previous version</translation>
    </message>
    <message>
        <source>Точки под строкой: такие же балл и имя есть ещё в одной строке списка — это может быть другой человек</source>
        <translation>Dots under the line: the same score and name appear in another line of the list; it may be a different person</translation>
    </message>
    <message>
        <source>&amp;Справка</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>Клавиши</source>
        <translation>Keys</translation>
    </message>
    <message>
        <source>Обозначения</source>
        <translation>Legend</translation>
    </message>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>Enter</translation>
    </message>
    <message>
        <source>В списке специальностей: загрузить список выбранной специальности или страницы, адрес которой введён</source>
        <translation>In the specialty list: load the list of the selected specialty, or of the page whose address is typed in</translation>
    </message>
    <message>
        <source>Стрелки, Page Up, Page Down</source>
        <translation>Arrows, Page Up, Page Down</translation>
    </message>
    <message>
        <source>В списке специальностей: выбрать другую</source>
        <translation>In the specialty list: choose another one</translation>
    </message>
    <message>
        <source>Enter, Shift+Enter</source>
        <translation>Enter, Shift+Enter</translation>
    </message>
    <message>
        <source>В поле поиска: следующая / предыдущая найденная строка</source>
        <translation>In the search field: next / previous found line</translation>
    </message>
    <message>
        <source>Escape</source>
        <translation>Escape</translation>
    </message>
    <message>
        <source>Закрыть строку поиска; фокус возвращается туда, где был</source>
        <translation>Close the search bar; the focus goes back to where it was</translation>
    </message>
    <message>
        <source>В списке: копировать выделенное</source>
        <translation>In a list: copy the selection</translation>
    </message>
    <message>
        <source>В списке: выделить всё</source>
        <translation>In a list: select all</translation>
    </message>
    <message>
        <source>Tab, Shift+Tab</source>
        <translation>Tab, Shift+Tab</translation>
    </message>
    <message>
        <source>Перейти к следующему / предыдущему полю</source>
        <translation>Go to the next / previous field</translation>
    </message>
    <message>
        <source>F10, Alt</source>
        <translation>F10, Alt</translation>
    </message>
    <message>
        <source>Перейти в меню</source>
        <translation>Go to the menu</translation>
    </message>
    <message>
        <source>Вредители %1</source>
        <translation>Pests %1</translation>
    </message>
    <message>
        <source>Сравнивает списки поступающих двух специальностей.</source>
        <translation>Compares the applicant lists of two specialties.</translation>
    </message>
    <message>
        <source>Лицензия: GNU GPL 3.0 или более поздняя (GPL-3.0-or-later).</source>
        <translation>Licence: GNU GPL 3.0 or later (GPL-3.0-or-later).</translation>
    </message>
    <message>
        <source>Сайт: %1</source>
        <translation>Site: %1</translation>
    </message>
    <message>
        <source>Настройки: %1</source>
        <translation>Settings: %1</translation>
    </message>
    <message>
        <source>История: %1</source>
        <translation>History: %1</translation>
    </message>
    <message>
        <source>не ведётся</source>
        <translation>not kept</translation>
    </message>
    <message>
        <source>Результаты: %1</source>
        <translation>Results: %1</translation>
    </message>
    <message>
        <source>Что делают</source>
        <translation>What they do</translation>
    </message>
</context>
<context>
    <name>vr::HistoryDialog</name>
    <message>
        <source>История</source>
        <translation>History</translation>
    </message>
    <message>
        <source>Сейчас история не ведётся.</source>
        <translation>The history is not being kept now.</translation>
    </message>
    <message>
        <source>История не ведётся: файл «%1» открыть не удалось.</source>
        <translation>The history is not kept: the file “%1” could not be opened.</translation>
    </message>
    <message>
        <source>История пишется в файл «%1»; его ещё нет.</source>
        <translation>The history is written to the file “%1”; it does not exist yet.</translation>
    </message>
    <message>
        <source>История пишется в файл «%1», %2.</source>
        <translation>The history is written to the file “%1”, %2.</translation>
    </message>
    <message>
        <source>&amp;Вести историю загруженных списков</source>
        <translation>&amp;Keep a history of the loaded lists</translation>
    </message>
    <message>
        <source>Файл истории</source>
        <translation>History file</translation>
    </message>
    <message>
        <source>Выбрать…</source>
        <translation>Choose…</translation>
    </message>
    <message>
        <source>По умолчанию</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>Применить</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>&amp;Файл:</source>
        <translation>&amp;File:</translation>
    </message>
    <message>
        <source>Укажите файл истории или выключите её.</source>
        <translation>Choose a history file or turn the history off.</translation>
    </message>
    <message>
        <source>«%1» — папка; история нужна в файле.</source>
        <translation>“%1” is a folder; the history needs a file.</translation>
    </message>
</context>
<context>
    <name>vr::HistoryFileDialog</name>
    <message>
        <source>Файл истории</source>
        <translation>History file</translation>
    </message>
    <message>
        <source>История (*.sqlite)</source>
        <translation>History (*.sqlite)</translation>
    </message>
    <message>
        <source>Все файлы (*)</source>
        <translation>All files (*)</translation>
    </message>
</context>
<context>
    <name>vr::ListFileDialog</name>
    <message>
        <source>Открыть список %1</source>
        <translation>Open list %1</translation>
    </message>
    <message>
        <source>Списки (*.txt)</source>
        <translation>Lists (*.txt)</translation>
    </message>
    <message>
        <source>Все файлы (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>&amp;Недавние:</source>
        <translation>&amp;Recent:</translation>
    </message>
    <message>
        <source>Недавние файлы</source>
        <translation>Recent files</translation>
    </message>
</context>
<context>
    <name>vr::OverlapWindow</name>
    <message>
        <source>Все специальности</source>
        <translation>All specialties</translation>
    </message>
    <message>
        <source>Упорядочить по ней</source>
        <translation>Sort by it</translation>
    </message>
    <message>
        <source>Загрузить заново</source>
        <translation>Load again</translation>
    </message>
    <message>
        <source>Матрица в CSV…</source>
        <translation>Matrix as CSV…</translation>
    </message>
    <message>
        <source>Таблица в CSV…</source>
        <translation>Table as CSV…</translation>
    </message>
    <message>
        <source>Карта в PNG…</source>
        <translation>Map as PNG…</translation>
    </message>
    <message>
        <source>Специальность</source>
        <translation>Specialty</translation>
    </message>
    <message>
        <source>Всего мест</source>
        <translation>Places</translation>
    </message>
    <message>
        <source>Бюджет</source>
        <translation>Budget</translation>
    </message>
    <message>
        <source>Заявлений</source>
        <translation>Applications</translation>
    </message>
    <message>
        <source>Общих</source>
        <translation>Shared</translation>
    </message>
    <message>
        <source>Доля, %</source>
        <translation>Share, %</translation>
    </message>
    <message>
        <source>Общих в бюджете</source>
        <translation>Shared in budget</translation>
    </message>
    <message>
        <source>Специальность:</source>
        <translation>Specialty:</translation>
    </message>
    <message>
        <source>Карта неполная.</source>
        <translation>The map is incomplete.</translation>
    </message>
    <message>
        <source> Загрузка отменена, не загружено списков: %1.</source>
        <translation> Loading was cancelled; lists not loaded: %1.</translation>
    </message>
    <message>
        <source> Не удалось загрузить:</source>
        <translation> Could not load:</translation>
    </message>
    <message>
        <source>Все специальности (неполная карта)</source>
        <translation>All specialties (incomplete map)</translation>
    </message>
    <message>
        <source>Матрица в CSV</source>
        <translation>Matrix as CSV</translation>
    </message>
    <message>
        <source>Таблица в CSV</source>
        <translation>Table as CSV</translation>
    </message>
    <message>
        <source>Карта в PNG</source>
        <translation>Map as PNG</translation>
    </message>
    <message>
        <source>Карта пересечений</source>
        <translation>Overlap map</translation>
    </message>
    <message>
        <source>Пересечения с выбранной специальностью</source>
        <translation>Overlaps with the selected specialty</translation>
    </message>
</context>
<context>
    <name>vr::PaneView</name>
    <message>
        <source> над первой строкой</source>
        <translation> above the first line</translation>
    </message>
    <message>
        <source> после строки </source>
        <translation> after line </translation>
    </message>
    <message>
        <source>Черта бюджетных мест</source>
        <translation>Budget places line</translation>
    </message>
    <message>
        <source>черта всех мест</source>
        <translation>all places line</translation>
    </message>
    <message>
        <source>в бюджете специальности 1: </source>
        <translation>within the budget of specialty 1: </translation>
    </message>
    <message>
        <source>в бюджете специальности 2: </source>
        <translation>within the budget of specialty 2: </translation>
    </message>
    <message>
        <source>новые: </source>
        <translation>new: </translation>
    </message>
    <message>
        <source>поднялись: </source>
        <translation>moved up: </translation>
    </message>
    <message>
        <source>опустились: </source>
        <translation>moved down: </translation>
    </message>
    <message>
        <source>найдено: </source>
        <translation>found: </translation>
    </message>
    <message>
        <source>, выбрана строка </source>
        <translation>, selected line </translation>
    </message>
    <message>
        <source>с тёзками: %1</source>
        <translation>with namesakes: %1</translation>
    </message>
    <message>
        <source>Строка %1: у этих балла и имени есть тёзка в одном из списков</source>
        <translation>Line %1: this score and name have a namesake in one of the lists</translation>
    </message>
</context>
<context>
    <name>vr::PlacePlot</name>
    <message>
        <source>Место во времени</source>
        <translation>Place over time</translation>
    </message>
    <message>
        <source>список %1: сейчас место %2</source>
        <translation>list %1: now place %2</translation>
    </message>
    <message>
        <source>В истории нет версий этих списков</source>
        <translation>The history holds no versions of these lists</translation>
    </message>
</context>
<context>
    <name>vr::PlacePlotDialog</name>
    <message>
        <source>«%1» во времени</source>
        <translation>“%1” over time</translation>
    </message>
    <message>
        <source>Сохранить PNG…</source>
        <translation>Save PNG…</translation>
    </message>
    <message>
        <source>Сохранить PNG</source>
        <translation>Save PNG</translation>
    </message>
    <message>
        <source>Не удалось записать файл %1</source>
        <translation>Could not write the file %1</translation>
    </message>
    <message>
        <source>&lt;span style=&apos;color:#005ac8&apos;&gt;— список 1&lt;/span&gt;&amp;nbsp;&amp;nbsp;&lt;span style=&apos;color:#e67800&apos;&gt;— список 2&lt;/span&gt;&amp;nbsp;&amp;nbsp;пунктир — черта бюджета</source>
        <translation>&lt;span style=&apos;color:#005ac8&apos;&gt;— list 1&lt;/span&gt;&amp;nbsp;&amp;nbsp;&lt;span style=&apos;color:#e67800&apos;&gt;— list 2&lt;/span&gt;&amp;nbsp;&amp;nbsp;dashes — budget line</translation>
    </message>
</context>
<context>
    <name>vr::ResultsFolderDialog</name>
    <message>
        <source>Папка результатов</source>
        <translation>Results folder</translation>
    </message>
</context>
<context>
    <name>vr::SiteDialog</name>
    <message>
        <source>Сайт</source>
        <translation>Site</translation>
    </message>
    <message>
        <source>Адрес сайта</source>
        <translation>Site address</translation>
    </message>
    <message>
        <source>Убрать из списка</source>
        <translation>Remove from the list</translation>
    </message>
    <message>
        <source>нет: только сертификаты системы</source>
        <translation>none: only the system’s certificates</translation>
    </message>
    <message>
        <source>Файл центра сертификации</source>
        <translation>Certificate authority file</translation>
    </message>
    <message>
        <source>Выбрать…</source>
        <translation>Choose…</translation>
    </message>
    <message>
        <source>как в окружении (http_proxy, https_proxy, no_proxy)</source>
        <translation>as the environment says (http_proxy, https_proxy, no_proxy)</translation>
    </message>
    <message>
        <source>без прокси</source>
        <translation>no proxy</translation>
    </message>
    <message>
        <source>через прокси:</source>
        <translation>through the proxy:</translation>
    </message>
    <message>
        <source>Адрес прокси</source>
        <translation>Proxy address</translation>
    </message>
    <message>
        <source>Загрузить</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>&amp;Адрес сайта:</source>
        <translation>Site &amp;address:</translation>
    </message>
    <message>
        <source>&amp;Центр сертификации:</source>
        <translation>&amp;Certificate authority:</translation>
    </message>
    <message>
        <source>Прокси:</source>
        <translation>Proxy:</translation>
    </message>
    <message>
        <source>Центр сертификации</source>
        <translation>Certificate authority</translation>
    </message>
    <message>
        <source>Сертификаты PEM (*.pem *.crt);;Все файлы (*)</source>
        <translation>PEM certificates (*.pem *.crt);;All files (*)</translation>
    </message>
</context>
<context>
    <name>vr::StatusTexts</name>
    <message numerus="yes">
        <source>Список %1: %n строк</source>
        <translation>
            <numerusform>List %1: %n line</numerusform>
            <numerusform>List %1: %n lines</numerusform>
        </translation>
    </message>
    <message>
        <source>, специальность «%1»</source>
        <translation>, specialty “%1”</translation>
    </message>
    <message>
        <source> со страницы %1</source>
        <translation> from the page %1</translation>
    </message>
    <message>
        <source> из файла %1</source>
        <translation> from the file %1</translation>
    </message>
    <message>
        <source>В обоих списках: %1, только в первом: %2, только во втором: %3. Файлы — в папке %4</source>
        <translation>In both lists: %1, only in the first: %2, only in the second: %3. Files are in the folder %4</translation>
    </message>
    <message numerus="yes">
        <source>из %n бюджетных мест специальности %1 — %2 заняты теми, кто подал и на специальность %3</source>
        <translation>
            <numerusform>of the %n budget place of specialty %1, %2 held by those who also applied to specialty %3</numerusform>
            <numerusform>of the %n budget places of specialty %1, %2 held by those who also applied to specialty %3</numerusform>
        </translation>
    </message>
    <message>
        <source>Специальность %1: </source>
        <translation>Specialty %1: </translation>
    </message>
    <message>
        <source>нет в списке</source>
        <translation>not on the list</translation>
    </message>
    <message numerus="yes">
        <source>%n совпадений, выбрано %1-е: </source>
        <translation>
            <numerusform>%n match, selected no. %1: </numerusform>
            <numerusform>%n matches, selected no. %1: </numerusform>
        </translation>
    </message>
    <message>
        <source>место %1 из %2; выше подали и на специальность %3: %4; место, если они уйдут: %5</source>
        <translation>place %1 of %2; above it also applied to specialty %3: %4; place if they leave: %5</translation>
    </message>
    <message>
        <source>Warning: no list lines on &quot;%1&quot;</source>
        <translation>Warning: no list lines on &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Warning: no catalogue entries on &quot;%1&quot;</source>
        <translation>Warning: no catalogue entries on &quot;%1&quot;</translation>
    </message>
    <message>
        <source> (the answer carried Content-Encoding: %1, which the program does not ask for)</source>
        <translation> (the answer carried Content-Encoding: %1, which the program does not ask for)</translation>
    </message>
    <message numerus="yes">
        <source>%n строк</source>
        <translation>
            <numerusform>%n line</numerusform>
            <numerusform>%n lines</numerusform>
        </translation>
    </message>
    <message>
        <source>Cannot load page &quot;%1&quot;: %2</source>
        <translation>Cannot load page &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Cannot open file &quot;%1&quot;. %2</source>
        <translation>Cannot open file &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <source>Cannot create file &quot;%1&quot;. %2</source>
        <translation>Cannot create file &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <source>No specialty &quot;%1&quot; in the catalogue (&quot;vrediteli catalogue&quot; lists its %2 titles).</source>
        <translation>No specialty &quot;%1&quot; in the catalogue (&quot;vrediteli catalogue&quot; lists its %2 titles).</translation>
    </message>
    <message>
        <source>No specialty &quot;%1&quot; in the catalogue; titles that begin like it: %2.</source>
        <translation>No specialty &quot;%1&quot; in the catalogue; titles that begin like it: %2.</translation>
    </message>
    <message>
        <source>Nothing to compare: the catalogue has fewer than two specialties.</source>
        <translation>Nothing to compare: the catalogue has fewer than two specialties.</translation>
    </message>
    <message>
        <source>Stream write error.</source>
        <translation>Stream write error.</translation>
    </message>
</context>
<context>
    <name>vr::TForm1</name>
    <message>
        <source>Страница не загружена: показана из истории от </source>
        <translation>The page did not load: shown from the history of </translation>
    </message>
    <message>
        <source>Вредители</source>
        <translation>Pests</translation>
    </message>
    <message>
        <source>Команды</source>
        <translation>Commands</translation>
    </message>
    <message>
        <source>Задержать вредителей!</source>
        <translation>Catch the pests!</translation>
    </message>
    <message>
        <source>Стереть вредителей с лица Земли!</source>
        <translation>Wipe the pests off the Earth!</translation>
    </message>
    <message>
        <source>Из файла 1</source>
        <translation>From file 1</translation>
    </message>
    <message>
        <source>Из файла 2</source>
        <translation>From file 2</translation>
    </message>
    <message>
        <source>Найти себя…</source>
        <translation>Find me…</translation>
    </message>
    <message>
        <source>Все специальности…</source>
        <translation>All specialties…</translation>
    </message>
    <message>
        <source>Камера предварительного заключения (Специальность 1):</source>
        <translation>Holding cell (specialty 1):</translation>
    </message>
    <message>
        <source>Камера предварительного заключения (Специальность 2):</source>
        <translation>Holding cell (specialty 2):</translation>
    </message>
    <message>
        <source>Общественная камера (они подали на 2 специальности):</source>
        <translation>Shared cell (they applied to both specialties):</translation>
    </message>
    <message>
        <source>Камера строгого режима №1:</source>
        <translation>Maximum security cell no. 1:</translation>
    </message>
    <message>
        <source>Камера строгого режима №2:</source>
        <translation>Maximum security cell no. 2:</translation>
    </message>
    <message>
        <source>&amp;Файлы и сайт</source>
        <translation>&amp;Files and site</translation>
    </message>
    <message>
        <source>Открыть список 1…</source>
        <translation>Open list 1…</translation>
    </message>
    <message>
        <source>Открыть список 2…</source>
        <translation>Open list 2…</translation>
    </message>
    <message>
        <source>Сайт…</source>
        <translation>Site…</translation>
    </message>
    <message>
        <source>Папка результатов…</source>
        <translation>Results folder…</translation>
    </message>
    <message>
        <source>Язык</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>&lt;a href=&quot;open&quot;&gt;Открыть папку&lt;/a&gt;</source>
        <translation>&lt;a href=&quot;open&quot;&gt;Open the folder&lt;/a&gt;</translation>
    </message>
    <message>
        <source>Открыть папку результатов</source>
        <translation>Open the results folder</translation>
    </message>
    <message>
        <source>Сайт: </source>
        <translation>Site: </translation>
    </message>
    <message>
        <source>Все пять списков стёрты.</source>
        <translation>All five lists wiped.</translation>
    </message>
    <message>
        <source>Все специальности</source>
        <translation>All specialties</translation>
    </message>
    <message>
        <source>%1 из %2: %3</source>
        <translation>%1 of %2: %3</translation>
    </message>
    <message>
        <source>Cannot write the settings file &quot;%1&quot;.</source>
        <translation>Cannot write the settings file &quot;%1&quot;.</translation>
    </message>
    <message numerus="yes">
        <source>Сайт %1: %n специальностей.</source>
        <translation>
            <numerusform>Site %1: %n specialty.</numerusform>
            <numerusform>Site %1: %n specialties.</numerusform>
        </translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; does not exist</source>
        <translation>The folder &quot;%1&quot; does not exist</translation>
    </message>
    <message>
        <source>Файлы результатов — в папке %1.</source>
        <translation>The result files go to the folder %1.</translation>
    </message>
    <message>
        <source>The results folder &quot;%1&quot; does not exist; choose another with «Папка результатов…»</source>
        <translation>The results folder &quot;%1&quot; does not exist; choose another with “Results folder…”</translation>
    </message>
    <message>
        <source>Cannot open the folder &quot;%1&quot;.</source>
        <translation>Cannot open the folder &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Окна истории сменят язык, когда откроются снова.</source>
        <translation>The history windows change their language when they are opened again.</translation>
    </message>
    <message>
        <source>Выберите специальность и нажмите Enter, или откройте файл</source>
        <translation>Choose a specialty and press Enter, or open a file</translation>
    </message>
    <message>
        <source>Строка состояния</source>
        <translation>Status bar</translation>
    </message>
    <message>
        <source>История…</source>
        <translation>History…</translation>
    </message>
    <message>
        <source>Загрузка отменена. Показать то, что успели загрузить?</source>
        <translation>Loading was cancelled. Show what was loaded so far?</translation>
    </message>
    <message>
        <source>Да</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Нет</source>
        <translation>No</translation>
    </message>
    <message>
        <source>; тёзок: %1</source>
        <translation>; namesakes: %1</translation>
    </message>
    <message>
        <source>История выключена: загруженные списки не записываются.</source>
        <translation>The history is off: loaded lists are not recorded.</translation>
    </message>
    <message>
        <source>История — в файле «%1», %2.</source>
        <translation>The history is in the file “%1”, %2.</translation>
    </message>
    <message>
        <source>История не ведётся.</source>
        <translation>The history is not kept.</translation>
    </message>
</context>
<context>
    <name>vr::WindowHistory</name>
    <message>
        <source>Страница не загружена</source>
        <translation>The page did not load</translation>
    </message>
    <message>
        <source>

Показать «%1» из истории от %2?</source>
        <translation>

Show “%1” from the history of %2?</translation>
    </message>
    <message>
        <source>История: </source>
        <translation>History: </translation>
    </message>
    <message>
        <source>Что изменилось…</source>
        <translation>What changed…</translation>
    </message>
    <message>
        <source>Страница не загружена: показана из истории от </source>
        <translation>The page did not load: shown from the history of </translation>
    </message>
    <message>
        <source> (из истории от %1)</source>
        <translation> (from the history of %1)</translation>
    </message>
    <message>
        <source>Истории нет: она выключена в настройках.</source>
        <translation>No history: it is turned off in the settings.</translation>
    </message>
    <message>
        <source>Истории нет: </source>
        <translation>No history: </translation>
    </message>
    <message>
        <source>Список %1 ещё не с чем сравнить: в истории меньше двух его версий.</source>
        <translation>List %1 has nothing to compare with yet: the history holds fewer than two of its versions.</translation>
    </message>
    <message>
        <source>В истории…</source>
        <translation>In the history…</translation>
    </message>
    <message>
        <source>Место этого имени в каждой сохранённой версии списков</source>
        <translation>The place of this name in every saved version of the lists</translation>
    </message>
    <message>
        <source>Что изменилось в списке 1…</source>
        <translation>What changed in list 1…</translation>
    </message>
    <message>
        <source>Что изменилось в списке 2…</source>
        <translation>What changed in list 2…</translation>
    </message>
</context>
</TS>
